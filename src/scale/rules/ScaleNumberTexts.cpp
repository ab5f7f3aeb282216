#include "scale/rules/ScaleNumberTexts.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr int kBlockBits = 8;
constexpr int kBlockSize = 1 << kBlockBits;
constexpr int kKeptValues = 1 << 16;  // what a frame word holds
constexpr int kLongestText = 8;       // "6553.5"

enum NumberKind { kTenths, kInteger, kKinds };

QString madeText(int kind, int value)
{
    return kind == kTenths ? NumberText::tenths(value) : NumberText::integer(value);
}

struct TextBlock {
    char16_t characters[kBlockSize][kLongestText];
    QString texts[kBlockSize];
};

// Made when first asked and kept to the end of the process: the texts lent from them must
// outlive every reading that holds one.
std::atomic<TextBlock*> keptBlocks[kKinds][kKeptValues / kBlockSize];
std::mutex blockMaking;

const TextBlock& blockOf(int kind, int value)
{
    std::atomic<TextBlock*>& slot = keptBlocks[kind][value >> kBlockBits];
    TextBlock* block = slot.load(std::memory_order_acquire);
    if (block)
        return *block;
    const std::lock_guard<std::mutex> lock(blockMaking);
    block = slot.load(std::memory_order_relaxed);
    if (!block) {
        block = new TextBlock;
        const int first = value & ~(kBlockSize - 1);
        for (int i = 0; i < kBlockSize; ++i) {
            const QString text = madeText(kind, first + i);
            Q_ASSERT(text.size() <= kLongestText);
            std::copy(text.utf16(), text.utf16() + text.size(), block->characters[i]);
            block->texts[i] = QString::fromRawData(reinterpret_cast<const QChar*>(block->characters[i]), text.size());
        }
        slot.store(block, std::memory_order_release);
    }
    return *block;
}

QString keptText(int kind, int value)
{
    if (value < 0 || value >= kKeptValues)
        return madeText(kind, value);
    return blockOf(kind, value).texts[value & (kBlockSize - 1)];
}

} // namespace

QString ScaleNumberTexts::tenths(int tenths)
{
    return keptText(kTenths, tenths);
}

QString ScaleNumberTexts::integer(int value)
{
    return keptText(kInteger, value);
}
