/*
 * Judges a stream's time stamps and plans how B pictures and references merge into display order.
 * The judgement is a small state machine stepped once per video packet. The plan comes from
 * MergePlanner, which compares single hexadecimal digits of the picture-type texts in a wrap-aware
 * order. Each move it records also shortens its own lists, so later comparisons see only what is
 * left.
 */
#include "engine/frame_reordering.h"

namespace {

constexpr std::uint8_t kNotTwoDigits = 255;
// Counters this close to the wrap (0 or 1 against 14 or 15) count as wrapped.
constexpr std::uint8_t kLowAfterWrap = 1;
constexpr std::uint8_t kHighBeforeWrap = 14;

// The smaller value goes first: (0, 15) and (1, 14) are wrapped pairs, (2, 15) and (0, 13) are
// not. The 255 of a missing text also passes the high test.
bool isWrappedPair(std::uint8_t low, std::uint8_t high) { return low <= kLowAfterWrap && high >= kHighBeforeWrap; }

// Component k (1 to 4: the bytes) of a picture-type text, or empty.
QString component(const QString& text, int k) {
    const QStringList parts = text.split(QLatin1Char(' '));
    return k < parts.size() ? parts[k] : QString();
}

// In P 41 9A 02 1E, hi of component 2 is 9, lo of component 3 is 2 and lo of component 4 is 14.
std::uint8_t hi(const QString& text, int k) { return decimalFromTwoDigitHexaString(component(text, k), false); }
std::uint8_t lo(const QString& text, int k) { return decimalFromTwoDigitHexaString(component(text, k), true); }

bool before(std::uint8_t a, std::uint8_t b) { return isHexaLessOrEqual(a, b, false, false); }
bool beforeOrEqual(std::uint8_t a, std::uint8_t b) { return isHexaLessOrEqual(a, b, true, false); }
bool equal(std::uint8_t a, std::uint8_t b) { return isHexaLessOrEqual(a, b, true, true); }

// The merge as it runs: the texts shrink with the pictures they describe.
class MergePlanner {
public:
    MergePlanner(int n, int m, QStringList queue, QStringList stack)
        : n_(n), m_(m), queue_(std::move(queue)), stack_(std::move(stack)) {}

    std::vector<MergeMove> plan() {
        // Each pass either finishes or takes the bottom, so m falls on every restart.
        while (m_ >= 1 && n_ >= 1 && pass()) {
        }
        return moves_;
    }

private:
    QString queued(int i) const { return i >= 0 && i < queue_.size() ? queue_[i] : QString(); }
    QString stacked(int i) const { return i >= 0 && i < stack_.size() ? stack_[i] : QString(); }

    void takeB() {
        moves_.push_back(MergeMove::TakeB);
        --n_;
        if (!queue_.isEmpty()) queue_.removeFirst();
    }
    void takeTop() {
        moves_.push_back(MergeMove::TakeTop);
        --m_;
        // There may be fewer texts than pictures, so the last one goes only when texts outnumber
        // the references left.
        if (stack_.size() > m_) stack_.removeLast();
    }
    // Answers true: the merge starts again.
    bool takeBottom() {
        moves_.push_back(MergeMove::TakeBottom);
        --m_;
        if (!stack_.isEmpty()) stack_.removeFirst();
        return true;
    }
    void takeAllB() {
        while (n_ > 0) takeB();
    }
    // Spreads the B pictures evenly before the references, an odd one in front: n 5 and m 2 give
    // B, B B Top, B B Top. This uses up n exactly because m is 2 at both calls.
    void interleave() {
        const int k = n_;
        if (k % 2 == 1) takeB();
        while (m_ > 0) {
            for (int i = 0; i < k / 2; ++i) takeB();
            takeTop();
        }
    }

    // One pass of the merge; true when it has to start again.
    bool pass() {
        if (m_ == 1) return oneReference();
        if (m_ == 2 && n_ == 1) return twoReferencesOneB();
        if (m_ == 2) return twoReferencesManyB();
        // Three or more references get no move, so the plan stays empty.
        return false;
    }

    // Several B pictures all go before the reference when the last two agree in the first digit of
    // byte 2, as two missing texts also do; otherwise the last B follows the reference.
    bool oneReference() {
        if (n_ == 1) {
            takeB();
            takeTop();
        } else if (hi(queued(n_ - 2), 2) == hi(queued(n_ - 1), 2)) {
            takeAllB();
            takeTop();
        } else {
            while (n_ > 1) takeB();
            takeTop();
            takeB();
        }
        return false;
    }

    // Taking the bottom restarts with one reference and ends as Bottom, B, Top; otherwise the
    // order is B, Top, Top. With a 2, b 4 and c 3, b is not before c, so a against c decides and
    // the bottom goes first.
    bool twoReferencesOneB() {
        const QString s0 = stacked(0), s1 = stacked(1), qL = queued(n_ - 1);
        if (hi(s0, 2) != hi(s1, 2)) return takeBottom();
        const std::uint8_t a = lo(s0, 3), b = lo(s1, 3), c = lo(qL, 3);
        const bool holds = before(a, b) && beforeOrEqual(b, c) ? beforeOrEqual(lo(s0, 4), lo(qL, 4))
                                                               : beforeOrEqual(a, c);
        if (holds) return takeBottom();
        takeB();
        while (m_ > 0) takeTop();
        return false;
    }

    bool twoReferencesManyB() {
        // qm is the B picture that interleave would place right after the first reference: index 3
        // of 5, index 2 of 4.
        const QString s0 = stacked(0), s1 = stacked(1), q0 = queued(0), qm = queued((n_ + 1) / 2);
        if (hi(s0, 2) != hi(s1, 2)) return takeBottom();
        const std::uint8_t a = lo(s1, 3);
        if (beforeOrEqual(a, lo(q0, 3))) {
            const std::uint8_t x = lo(s1, 4), y = lo(qm, 4);
            if (equal(x, y)) {
                if (beforeOrEqual(lo(s0, 4), lo(s1, 4))) return takeBottom();
                interleave();
                return false;
            }
            if (!before(x, y)) return takeBottom();
        }
        if (!beforeOrEqual(a, lo(qm, 3))) return takeBottom();
        interleave();
        return false;
    }

    int n_;
    int m_;
    QStringList queue_;
    QStringList stack_;
    std::vector<MergeMove> moves_;
};

}  // namespace

std::int32_t nextFlagMessPTS(std::int32_t flag, QChar type, bool soundPTS) {
    if (flag == kFlagMessPTSUndecidedAfterKey) {
        return type == QLatin1Char('P') && !soundPTS ? kFlagMessPTSUnusable : kFlagMessPTSSound;
    }
    if (isFlagMessPTSDecided(flag)) return flag;
    if (type == QLatin1Char('I')) return soundPTS ? kFlagMessPTSSound : kFlagMessPTSUndecidedAfterKey;
    if (type == QLatin1Char('P')) return soundPTS ? kFlagMessPTSSound : kFlagMessPTSUnusable;
    return kFlagMessPTSUndecidedAfterKey;
}

bool isFlagMessPTSDecided(std::int32_t flag) { return flag == kFlagMessPTSSound || flag == kFlagMessPTSUnusable; }

bool isHexaLessOrEqual(std::uint8_t a, std::uint8_t b, bool useEqual, bool onlyEqual) {
    if (useEqual && a == b) return true;
    if (onlyEqual) return false;
    if (a < b) return !isWrappedPair(a, b);
    if (a > b) return isWrappedPair(b, a);
    return false;
}

std::uint8_t decimalFromTwoDigitHexaString(const QString& text, bool wantLow) {
    if (text.size() != 2) return kNotTwoDigits;
    const QChar digit = text[wantLow ? 1 : 0];
    if (digit >= QLatin1Char('A') && digit <= QLatin1Char('F')) return std::uint8_t(digit.unicode() - 'A' + 10);
    if (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) return std::uint8_t(digit.unicode() - '0');
    return 0;
}

QChar pictureTypeLetter(const QString& text) { return text.isEmpty() ? QLatin1Char('X') : text[0]; }

std::vector<MergeMove> useAllBQueuePStackPlan(int n, int m, const QStringList& queueTexts,
                                              const QStringList& stackTexts) {
    return MergePlanner(n, m, queueTexts, stackTexts).plan();
}
