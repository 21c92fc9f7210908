#pragma once
// The style tags of rich text: "<name>run</other>". A tag pair is an opening
// tag (one or more characters other than ">" between "<" and ">"), a run of
// one or more characters none of which is "(", "?", ":", "<", "/" or ")",
// and a closing tag ("</", one or more characters other than ">", ">")
// whose name is not compared with the opening one. Among several possible
// pairs the leftmost wins.
//
// Both operations scan the text in time linear in its length, with no recursion.

#include <string>
#include <string_view>
#include <vector>

namespace vornik::graphics::styletags {

/// The text with every tag pair replaced by its run in one left-to-right
/// pass; pairs that only appear once inner ones are gone stay as they are.
std::string replaceOnce(std::string_view text);

/// A run found by the stripping loop: the opening tag's name and the run's
/// place [begin, end) in the text as it stood when the pair was stripped.
struct StyledRun {
    std::string tag;
    int begin = 0;
    int end = 0;
};

struct Stripped {
    /// The text once no tag pair is left.
    std::string text;
    /// The pairs in the order they are stripped.
    std::vector<StyledRun> runs;
};

/// Strips the leftmost tag pair again and again until none is left (inner
/// pairs first, then the pairs around them).
Stripped stripAll(std::string_view text);

}  // namespace vornik::graphics::styletags
