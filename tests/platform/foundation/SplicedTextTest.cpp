// A spliced text holds, after any run of splices, the bytes a text built whole from its pieces
// holds, and each piece still names its own bytes.
#include "platform/foundation/SplicedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Piece {
    size_t begin;
    size_t end;
    int tag;
};

const std::string kHead = "<head>\n";
const std::string kTail = "</tail>\n";

// The text and the pieces it should hold, kept plainly.
struct Model {
    std::vector<std::string> pieces;
    std::vector<int> tags;
};

std::string pieceText(int tag, size_t length)
{
    std::string text = "[" + std::to_string(tag) + ":";
    while (text.size() + 1 < length)
        text += char('a' + tag % 26);
    return text + "]";
}

SplicedText<Piece> built(const Model& model)
{
    SplicedText<Piece> text;
    std::string& out = text.buffer();
    out = kHead;
    for (size_t i = 0; i < model.pieces.size(); ++i) {
        const size_t begin = out.size();
        out += model.pieces[i];
        text.appendPiece({begin, out.size(), model.tags[i]});
    }
    out += kTail;
    return text;
}

// Replaces `removed` pieces at `index` by new ones of the given lengths, in the text and in the model.
void splice(SplicedText<Piece>& text, Model& model, size_t index, size_t removed, const std::vector<size_t>& lengths,
            int& nextTag)
{
    std::string source = "unused bytes before";
    std::vector<Piece> added;
    const size_t begin = source.size();
    std::vector<std::string> addedTexts;
    std::vector<int> addedTags;
    for (size_t length : lengths) {
        const int tag = nextTag++;
        const std::string piece = pieceText(tag, length);
        added.push_back({source.size(), source.size() + piece.size(), tag});
        source += piece;
        addedTexts.push_back(piece);
        addedTags.push_back(tag);
    }
    const size_t end = source.size();
    source += "unused bytes after";
    text.splice(index, removed, source.data(), begin, end, added.data(), added.size());
    model.pieces.erase(model.pieces.begin() + ptrdiff_t(index), model.pieces.begin() + ptrdiff_t(index + removed));
    model.pieces.insert(model.pieces.begin() + ptrdiff_t(index), addedTexts.begin(), addedTexts.end());
    model.tags.erase(model.tags.begin() + ptrdiff_t(index), model.tags.begin() + ptrdiff_t(index + removed));
    model.tags.insert(model.tags.begin() + ptrdiff_t(index), addedTags.begin(), addedTags.end());
}

void expectHolds(const SplicedText<Piece>& text, const Model& model)
{
    std::string whole = kHead;
    for (const std::string& piece : model.pieces)
        whole += piece;
    whole += kTail;
    ASSERT_EQ(std::string(text.text(), text.textSize()), whole);
    ASSERT_EQ(text.pieceCount(), model.pieces.size());
    for (size_t i = 0; i < model.pieces.size(); ++i) {
        const Piece& piece = text.piece(i);
        ASSERT_EQ(text.buffer().substr(piece.begin, piece.end - piece.begin), model.pieces[i]) << "piece " << i;
        ASSERT_EQ(piece.tag, model.tags[i]) << "piece " << i;
    }
}

Model startingModel(int count, int& nextTag)
{
    Model model;
    for (int i = 0; i < count; ++i) {
        const int tag = nextTag++;
        model.pieces.push_back(pieceText(tag, 8 + size_t(i % 5) * 3));
        model.tags.push_back(tag);
    }
    return model;
}

TEST(SplicedTextTest, SplicesAnywhereLeaveTheTextAWholeBuildWouldMake)
{
    struct Step {
        size_t index;
        size_t removed;
        std::vector<size_t> lengths;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    std::vector<Step> inFront;
    for (int i = 0; i < 120; ++i)
        inFront.push_back({0, 0, {12 + size_t(i % 4)}});
    std::vector<Step> atTheEnd;
    for (int i = 0; i < 40; ++i)
        atTheEnd.push_back({size_t(40 + i), 0, {10}});
    const std::vector<Case> cases{
        {"a piece in front, again and again past the room kept", inFront},
        {"pieces after the last, again and again", atTheEnd},
        {"a piece near the front, the bytes before it moving", {{2, 0, {9}}, {1, 0, {30}}, {3, 0, {8, 8}}}},
        {"a piece near the end, the bytes after it moving", {{38, 0, {9}}, {40, 0, {30}}, {41, 0, {8, 8}}}},
        {"pieces taken out at the front, in the middle and at the end",
         {{0, 1, {}}, {20, 3, {}}, {35, 1, {}}, {0, 2, {}}}},
        {"pieces replaced by longer ones on both sides", {{1, 1, {40}}, {37, 1, {40}}, {19, 2, {25, 25, 25}}}},
        {"pieces replaced by shorter ones on both sides", {{1, 2, {4}}, {36, 2, {4}}, {18, 3, {5}}}},
        {"a piece replaced by one of its length", {{0, 1, {8}}, {39, 1, {11}}, {20, 1, {17}}}},
        {"every piece replaced", {{0, 40, {7, 7, 7}}, {0, 0, {9}}}},
        {"every piece but the last taken out, then the last replaced", {{0, 39, {}}, {0, 1, {50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int nextTag = 0;
        Model model = startingModel(40, nextTag);
        SplicedText<Piece> text = built(model);
        for (size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            splice(text, model, c.steps[s].index, c.steps[s].removed, c.steps[s].lengths, nextTag);
            expectHolds(text, model);
        }
    }
}

// Long runs of splices of every kind, each side moving in turn, with room made and used up.
TEST(SplicedTextTest, ARandomRunOfSplicesKeepsEveryPieceInPlace)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&random](size_t n) { return size_t(random() % n); };
        int nextTag = 0;
        Model model = startingModel(1 + int(seed) * 7, nextTag);
        SplicedText<Piece> text = built(model);
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const size_t count = model.pieces.size();
            const size_t index = below(count + 1);
            const size_t removed = below(std::min<size_t>(count - index, 3) + 1);
            std::vector<size_t> lengths(below(4));
            // Never every piece gone: a splice is placed by the pieces there are.
            if (lengths.empty() && removed == count)
                lengths.resize(1);
            for (size_t& length : lengths)
                length = 4 + below(40);
            splice(text, model, index, removed, lengths, nextTag);
            expectHolds(text, model);
            if (HasFatalFailure())
                return;
        }
    }
}

// Built again after clear(), the buffers of the last text are used again and hold none of it.
TEST(SplicedTextTest, ClearedTextIsBuiltAgainFromNothing)
{
    int nextTag = 0;
    Model model = startingModel(10, nextTag);
    SplicedText<Piece> text = built(model);
    splice(text, model, 0, 0, {20}, nextTag);  // makes room in front
    text.clear();
    EXPECT_EQ(text.textSize(), 0u);
    EXPECT_EQ(text.pieceCount(), 0u);
    text.buffer() = kHead;
    text.appendPiece({kHead.size(), kHead.size() + 4, 99});
    text.buffer() += "abcd" + kTail;
    EXPECT_EQ(std::string(text.text(), text.textSize()), kHead + "abcd" + kTail);
    EXPECT_EQ(text.piece(0).tag, 99);
    EXPECT_EQ(text.placeOf(1), kHead.size() + 4);
}

} // namespace
