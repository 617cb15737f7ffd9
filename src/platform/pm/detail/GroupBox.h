// The group box of static controls, drawn as PM draws it: the title at the top left, standing on
// the frame's top line, which runs through the middle of the title's line of text.
#pragma once

#include <QRect>
#include <QWidget>

namespace pm {

struct GroupBoxParts {
    QRect title;  // where the title is drawn (the frame line is not drawn behind it)
    QRect frame;  // the frame's outer edges
};

// The parts of a group box of `size` with `title` in the font of `metrics`.
GroupBoxParts LayOutGroupBox(const QSize& size, const QFontMetrics& metrics, const QString& title);

class GroupBoxWidget : public QWidget {
  public:
    GroupBoxWidget(const QString& title, QWidget* parent);
    void SetTitle(const QString& title);
    const QString& title() const { return title_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
};

}  // namespace pm
