/*
 * Searches a stream of any size through a window that moves from the start position towards the
 * end or the beginning. SearchStream notes the stream's position, lets StreamSearch do the work
 * and seeks back whatever came out. Run asks the watcher, then has SearchPiece load the next
 * stretch and try its hits until one is accepted. The pattern is turned into the stream's own
 * bytes once, so the data need not be converted before it is compared.
 */
#include "editor/search/stream_search.h"

#include <algorithm>
#include <string>

#include "core/text/letter_case.h"
#include "core/text/search.h"
#include "core/text/strings.h"

using namespace core;

namespace editor {
namespace {

constexpr std::int64_t kChunkSize = 32768;
constexpr XlatTable kIdentity = MakeIdentityTable();

class StreamSearch {
public:
    StreamSearch(TStream& stream, const SearchRequest& request)
        : stream_(stream),
          request_(request),
          shownAs_(request.table && !request.allCodePages ? *request.table : kIdentity),
          pattern_(XlatStr(request.pattern, MakeInverseTable(shownAs_))),
          fold_(shownAs_),
          length_(std::ssize(pattern_)) {
        // fold_ starts as the table from bytes to characters, and its entries are then put in
        // upper case, so one lookup leads from a stream byte to its folded character.
        if (!request.caseSensitive) XlatBuffer(fold_, UpCaseTable());
    }

    SearchResult Run(const SearchWatcher& watcher) {
        if (length_ == 0 || !CanOccur()) return {};
        // Neighbouring pieces share all but one byte of a match.
        const std::int64_t span = std::max(kChunkSize, 2 * length_);
        // With a 5-byte pattern the step is 32768 - 4 = 32764, so a match at 32764, which the end
        // of the first piece cuts, lies whole in the second. A span of at least twice the length
        // keeps the step positive for a long pattern.
        const std::int64_t step = span - (length_ - 1);
        const bool backward = request_.backward;
        for (std::int64_t at = std::clamp<std::int64_t>(request_.start, 0, stream_.GetSize());;
             at += backward ? -step : step) {
            const std::int64_t from = backward ? std::max<std::int64_t>(at - span, 0) : at;
            const std::int64_t to = backward ? at : std::min(at + span, stream_.GetSize());
            // This ends the loop both ways: when at nears or passes the end, or falls towards or
            // below 0 where from is held at 0, the piece gets shorter than the pattern.
            if (to - from < length_) return {};
            if (const SearchVerdict verdict = watcher ? watcher(at) : SearchVerdict::GoOn;
                verdict != SearchVerdict::GoOn) {
                return {.cancelled = verdict == SearchVerdict::Cancel};
            }
            if (const auto match = SearchPiece(from, to)) return {.position = match};
            if (!stream_.Ok()) return {};
        }
    }

private:
    // A table need not have a byte for every character.
    bool CanOccur() const { return XlatStr(pattern_, shownAs_) == request_.pattern; }

    // The byte on either side of the piece is read too, for the whole-word test.
    std::optional<std::int64_t> SearchPiece(std::int64_t from, std::int64_t to) {
        const std::int64_t first = std::max<std::int64_t>(from - 1, 0);
        piece_.resize(to + 1 - first);
        stream_.Seek(first);
        stream_.ReadSome(AsWritableBytes(piece_));
        if (stream_.GetSize() <= from) return std::nullopt;
        piece_.resize(std::min(to + 1, stream_.GetSize()) - first);

        std::string_view rest = std::string_view(piece_).substr(from - first, to - from);
        while (const auto hit = Find(rest)) {
            const std::size_t offset = rest.data() - piece_.data() + *hit;
            if (!request_.wholeWords || IsWholeWord(offset)) return first + offset;
            // A hit refused as part of a word may overlap the next one, so the window gives up one
            // place of it, not the pattern's whole length.
            rest = request_.backward ? rest.substr(0, *hit + length_ - 1) : rest.substr(*hit + 1);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> Find(std::string_view text) const {
        if (request_.allCodePages) {
            const auto search = request_.backward ? SearchBufAnyCodePageBack : SearchBufAnyCodePage;
            return search(pattern_, text, request_.caseSensitive);
        }
        return (request_.backward ? SearchBufWithBack : SearchBufWith)(pattern_, text, fold_);
    }

    bool IsWholeWord(std::size_t offset) const {
        const auto separates = [this](std::size_t at) { return IsWordSeparator(XlatChar(piece_[at], shownAs_)); };
        const std::size_t end = offset + length_;
        // A piece lacks a neighbour byte in front only at the stream's start, and behind only at
        // its end, so both edges count as word borders.
        return (offset == 0 || separates(offset - 1)) && (end == piece_.size() || separates(end));
    }

    TStream& stream_;
    const SearchRequest& request_;
    const XlatTable& shownAs_;
    std::string pattern_;  // in the stream's code
    XlatTable fold_;
    std::int64_t length_;
    std::string piece_;
};

}  // namespace

SearchResult SearchStream(TStream& stream, const SearchRequest& request, const SearchWatcher& watcher) {
    if (!stream.Ok()) return {};
    const std::int64_t position = stream.GetPos();
    const SearchResult result = StreamSearch(stream, request).Run(watcher);
    stream.Seek(position);
    return result;
}

}  // namespace editor
