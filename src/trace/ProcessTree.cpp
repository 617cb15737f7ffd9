/*
 * Forks must arrive in log order, since a child joins only if its parent is already a member.
 */
#include "trace/ProcessTree.h"

void ProcessTree::Forked(int parent, int child) {
    if (members_.contains(parent)) {
        members_.insert(child);
    }
}
