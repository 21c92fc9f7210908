#include "vornik/graphics/StyleTags.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vornik::graphics::styletags {

namespace {

/// A character a run may hold.
bool inRun(char c) {
    switch (c) {
        case '(': case '?': case ':': case '<': case '/': case ')': return false;
        default: return true;
    }
}

/// The text with, for every index, the next ">" and the end of the run that
/// starts there (both the text's length when there is none), so that trying
/// a "<" costs the same however long its parts are.
class Scan {
public:
    explicit Scan(std::string_view text) : text_(text), nextGt_(text.size() + 1), runEnd_(text.size() + 1) {
        const size_t n = text.size();
        nextGt_[n] = runEnd_[n] = n;
        for (size_t i = n; i-- > 0;) {
            nextGt_[i] = text[i] == '>' ? i : nextGt_[i + 1];
            runEnd_[i] = inRun(text[i]) ? runEnd_[i + 1] : i;
        }
    }

    size_t size() const { return text_.size(); }
    size_t nextLt(size_t from) const {
        const size_t p = text_.find('<', from);
        return p == std::string_view::npos ? size() : p;
    }
    size_t nextGt(size_t from) const { return nextGt_[from]; }
    size_t runEnd(size_t from) const { return runEnd_[from]; }

    /// Whether a closing tag starts at `at` (where a run ended); `close` gets its ">".
    bool closingTag(size_t at, size_t& close) const {
        if (at + 1 >= size() || text_[at] != '<' || text_[at + 1] != '/') return false;
        close = nextGt_[at + 2];
        return close < size() && close > at + 2;
    }
    bool ltAt(size_t i) const { return i < size() && text_[i] == '<'; }

private:
    std::string_view text_;
    std::vector<size_t> nextGt_;
    std::vector<size_t> runEnd_;
};

/// Sums of the lengths of the removed tags before an index (a Fenwick tree
/// keyed by each removed tag's first index: no kept index lies inside one).
class Removed {
public:
    explicit Removed(size_t n) : tree_(n + 1, 0) {}
    void add(size_t start, size_t length) {
        for (size_t i = start + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += length;
    }
    size_t before(size_t index) const {
        size_t sum = 0;
        for (size_t i = index; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }

private:
    std::vector<size_t> tree_;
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
        if (gt == n) break;  // no ">" is left: nothing further matches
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
Stripped stripAll(std::string_view text) {
    const Scan scan(text);
    const size_t n = scan.size();
    Removed removed(n);
    std::vector<char> gone(n, 0);
    Stripped result;

    auto strip = [&](size_t open, size_t gt, size_t runEnd, size_t close) {
        const size_t begin = open - removed.before(open);
        const size_t length = (runEnd - gt - 1) - (removed.before(runEnd) - removed.before(gt + 1));
        result.runs.push_back({std::string(text.substr(open + 1, gt - open - 1)), int(begin), int(begin + length)});
        removed.add(open, gt - open + 1);
        removed.add(runEnd, close - runEnd + 1);
        std::fill(gone.begin() + std::ptrdiff_t(open), gone.begin() + std::ptrdiff_t(gt + 1), 1);
        std::fill(gone.begin() + std::ptrdiff_t(runEnd), gone.begin() + std::ptrdiff_t(close + 1), 1);
    };

    struct Waiting {
        size_t open, gt;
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
            if (scan.ltAt(runEnd)) waiting.push_back({open, gt});
            else waiting.clear();
            i = runEnd;
            continue;
        }
        strip(open, gt, runEnd, close);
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
            strip(outer.open, outer.gt, outerEnd, outerClose);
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
