#include "vornik/graphics/StyleTags.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vornik::graphics::styletags {

namespace {

/// The characters that end a run: a run holds none of them.
constexpr std::string_view kNotInRun = "(?:</)";

/// Searches forward in the text. Every search starts where the scan stands
/// and the scan then moves past what it read, so a whole scan reads each
/// character a bounded number of times.
class Scan {
public:
    explicit Scan(std::string_view text) : text_(text) {}

    size_t size() const { return text_.size(); }
    size_t nextLt(size_t from) const { return found(text_.find('<', from)); }
    size_t nextGt(size_t from) const { return found(text_.find('>', from)); }
    /// The end of the run that starts at `from` (the first character it cannot hold).
    size_t runEnd(size_t from) const { return found(text_.find_first_of(kNotInRun, from)); }

    /// Whether a closing tag starts at `at` (where a run ended); `close` gets its ">".
    bool closingTag(size_t at, size_t& close) const {
        if (at + 1 >= size() || text_[at] != '<' || text_[at + 1] != '/') return false;
        close = nextGt(at + 2);
        return close < size() && close > at + 2;
    }
    bool ltAt(size_t i) const { return i < size() && text_[i] == '<'; }

private:
    size_t found(size_t at) const { return at == std::string_view::npos ? size() : at; }

    std::string_view text_;
};

}  // namespace

std::string replaceOnce(std::string_view text) {
    const Scan scan(text);
    const size_t n = scan.size();
    std::string out;
    out.reserve(n);
    size_t kept = 0;  // the text from here on is not copied yet
    size_t i = 0;
    for (;;) {
        const size_t open = scan.nextLt(i);
        if (open == n) break;
        const size_t gt = scan.nextGt(open + 1);
        if (gt == n) break;    // no ">" is left: nothing further matches
        if (gt == open + 1) {  // "<>": no name
            i = gt + 1;
            continue;
        }
        // Every other "<" up to the ">" shares this one's fate; none is in the run.
        const size_t runEnd = scan.runEnd(gt + 1);
        size_t close = 0;
        if (runEnd > gt + 1 && scan.closingTag(runEnd, close)) {
            out.append(text.substr(kept, open - kept));
            out.append(text.substr(gt + 1, runEnd - gt - 1));
            kept = i = close + 1;
        } else {
            i = runEnd;
        }
    }
    out.append(text.substr(kept));
    return out;
}

// The loop that strips the leftmost pair again and again, in one pass. A "<"
// that fails only because its run stops at another "<" may match once the
// pair starting there is gone (its run then goes on through the inner run):
// such openers wait on a stack, innermost on top, and are tried again when
// the pair their run stopped at is stripped. Any other failure is final for
// the opener and for every opener waiting below it.
//
// The run positions: when a pair is stripped, the tags removed so far that
// lie before its opener are those removed before the opener was reached
// (every later removal lies inside its run).
Stripped stripAll(std::string_view text) {
    const Scan scan(text);
    const size_t n = scan.size();
    std::vector<char> gone(n, 0);
    size_t removed = 0;  // characters of the tags stripped so far
    Stripped result;

    auto strip = [&](size_t open, size_t gt, size_t runEnd, size_t close, size_t removedBefore) {
        const size_t begin = open - removedBefore;
        const size_t length = (runEnd - gt - 1) - (removed - removedBefore);
        result.runs.push_back({std::string(text.substr(open + 1, gt - open - 1)), int(begin), int(begin + length)});
        removed += (gt - open + 1) + (close - runEnd + 1);
        std::fill(gone.begin() + std::ptrdiff_t(open), gone.begin() + std::ptrdiff_t(gt + 1), 1);
        std::fill(gone.begin() + std::ptrdiff_t(runEnd), gone.begin() + std::ptrdiff_t(close + 1), 1);
    };

    struct Waiting {
        size_t open, gt, removedBefore;
    };
    std::vector<Waiting> waiting;
    size_t i = 0;
    for (;;) {
        const size_t open = scan.nextLt(i);
        if (open == n) break;
        const size_t gt = scan.nextGt(open + 1);
        if (gt == n) break;
        if (gt == open + 1) {
            waiting.clear();
            i = gt + 1;
            continue;
        }
        const size_t runEnd = scan.runEnd(gt + 1);
        size_t close = 0;
        if (!(runEnd > gt + 1 && scan.closingTag(runEnd, close))) {
            if (scan.ltAt(runEnd)) waiting.push_back({open, gt, removed});
            else waiting.clear();
            i = runEnd;
            continue;
        }
        strip(open, gt, runEnd, close, removed);
        // The openers whose runs stopped here go on through the stripped run.
        size_t end = close;
        i = end + 1;
        while (!waiting.empty()) {
            const Waiting outer = waiting.back();
            const size_t outerEnd = scan.runEnd(end + 1);
            size_t outerClose = 0;
            if (!scan.closingTag(outerEnd, outerClose)) {
                if (!scan.ltAt(outerEnd)) waiting.clear();
                i = outerEnd;
                break;
            }
            waiting.pop_back();
            strip(outer.open, outer.gt, outerEnd, outerClose, outer.removedBefore);
            end = outerClose;
            i = end + 1;
        }
    }

    result.text.reserve(n);
    for (size_t k = 0; k < n; ++k)
        if (!gone[k]) result.text.push_back(text[k]);
    return result;
}

}  // namespace vornik::graphics::styletags
