/*
 * Looks up the first record of an association list that matches a panel entry or a bare file name,
 * through FilterExpression::firstMatch. The current time is passed so date tests can compare
 * against it. forEntry copies name, size, attributes, owner, group, date and time into the
 * FilterEntry. forName sets only the name, so a pattern testing other fields sees a
 * default-constructed FilterEntry.
 */
#include "processes/Associations.h"

#include "panels/Entry.h"
#include "shell/FilterEntry.h"
#include "shell/FilterExpression.h"

#include <ctime>

Westring Associations::forEntry(const entry& e) {
    return forEntry(settings().Associations, e);
}

Westring Associations::forEntry(const AssociationList& list, const entry& e) {
    FilterEntry filterEntry;
    filterEntry.name = e.name();
    filterEntry.size = e.size;
    filterEntry.attributes = e.attributes;
    filterEntry.owner = e.owner;
    filterEntry.group = e.group;
    filterEntry.date = e.date;
    filterEntry.time = e.time;
    const TAssociation* match = FilterExpression::firstMatch(list, filterEntry, time(nullptr));
    return match ? match->value : Westring();
}

Westring Associations::viewerFor(const Westring& name) {
    return forName(settings().ViewerAssociations, name);
}

Westring Associations::editorFor(const Westring& name) {
    return forName(settings().EditorAssociations, name);
}

Westring Associations::forName(const AssociationList& list, const Westring& name) {
    FilterEntry filterEntry;
    filterEntry.name = name.c_str();
    const TAssociation* match = FilterExpression::firstMatch(list, filterEntry, time(nullptr));
    return match ? match->value : Westring();
}
