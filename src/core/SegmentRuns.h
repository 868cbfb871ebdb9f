// Cuts UTF-8 text into short runs for the editor control's text measuring.
//
// The control lays out a whole line at a time and measures it in segments between style
// changes. It remembers the widths of segments shorter than 30 bytes, but measures longer
// ones afresh at every layout, at a cost that grows faster than their length: each key in
// an ordinary line measured the whole line again, and on a line of some megabytes it cost
// seconds. Giving the text alternating styles that look alike (0 and 1) in runs of at most
// MaxBytes cuts every line into segments whose widths are remembered: a key measures only
// the run it changed. A run ends after a space, so runs are mostly single words: the words
// of a text recur, and opening a long line then measures each only once or twice (once per
// style), not every run afresh.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavo {

class SegmentRuns {
public:
    // The longest run; two runs of this length that meet after a deletion still make a
    // segment of less than 60 bytes, which is cheap to measure now and then.
    static constexpr qsizetype MaxBytes = 28;

    // One style byte (0 or 1) per byte of `utf8`: runs of at most MaxBytes bytes (a single
    // character of more bytes makes a run of its own), cut only before the lead byte of a
    // character, and after every space. The first run differs from `before`, the style of the byte
    // before the text; the last differs from `after`, the style of the byte after it, where it can
    // (pass -1 when nothing follows).
    static QByteArray styles(QByteArrayView utf8, int before, int after = -1);

    // Where the run that starts at `start` ends: after its first space, else at most MaxBytes
    // on, before a lead byte.
    static qsizetype runEnd(QByteArrayView utf8, qsizetype start);
};

} // namespace tavo
