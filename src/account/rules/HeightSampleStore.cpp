#include "account/rules/HeightSampleStore.h"

namespace {
HeightSampleStore*& installed()
{
    static HeightSampleStore* store = nullptr;
    return store;
}
} // namespace

HeightSampleStore* HeightSampleStore::shared()
{
    return installed();
}

void HeightSampleStore::setShared(HeightSampleStore* store)
{
    installed() = store;
}
