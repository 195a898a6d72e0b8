/*
 * Carries out the ObjectStore operations over the PointerArray, leaving destruction to freeItem().
 */
#include "foundation/ObjectStore.h"

ObjectStore::~ObjectStore() {
    clear();
}

void ObjectStore::freeItem(void*, int32_t) {}

void ObjectStore::append(void* item) {
    insertAt(count(), item);
    // The cursor goes to the new last element.
    setCurrentIndex(count() - 1);
}

int32_t ObjectStore::insert(void* item) {
    int32_t index = currentIndex();
    // A cursor past the end inserts at the end, one below zero at the front.
    if (index > count()) index = count();
    if (index < 0) index = 0;
    insertAt(index, item);
    setCurrentIndex(index);
    return count();
}

void ObjectStore::remove() {
    int32_t index = currentIndex();
    // The index is read before detach(), which shifts later elements down.
    if (void* item = detach()) freeItem(item, index);
}

void ObjectStore::removeFirst(int32_t n) {
    if (n >= count()) {
        clear();
        return;
    }
    if (n <= 0) return;
    for (int32_t i = 0; i < n; ++i)
        freeItem(peek(i), i);
    forgetFirst(n);
    setCurrentIndex(0);
}

void ObjectStore::clear() {
    for (int32_t i = 0; i < count(); ++i)
        freeItem(at(i), i);
    // Once every element is freed, the cursor lies past the end, out of range.
    setCurrentIndex(count());
    forgetAll();
}
