// A whole redraw from any input. The bytes are lines of text for, in this
// order, EditX1, EditX2, EditY1, the two angle spin edits and the
// sixteen weight spin edits m00, m01, ..., m33; a missing line keeps the
// stored default and a long one is cut short. Spin edits take any text, as a
// user can type it: out-of-range integers and texts that are no integer.
// Every run must end normally or with one floating-point error reported.

#include "FuzzCheck.h"
#include "core/DecimalText.h"
#include "core/Extended.h"
#include "core/SceneParameters.h"
#include "panel/ControlPanel.h"
#include "support/FaultTexts.h"
#include "support/OffscreenPlatform.h"
#include "support/QuietPanel.h"
#include "support/SameBits.h"
#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QLineEdit>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// Made once, as in the program: libFuzzer has no main of ours to own it.
ControlPanel *panel = nullptr;

// Fields 0 to 2 are the edits, 3 and 4 the angles, 5 to 20 the weights.
constexpr size_t kFieldCount = 21;
constexpr size_t kFirstSpin = 3;
constexpr size_t kFirstWeight = 5;
constexpr size_t kMaxText = 24;

using Fields = std::array<QString, kFieldCount>;

// The panel's stored entries, as its fields' texts.
const Fields &StoredTexts()
{
    static const Fields texts = [] {
        const PanelEntries stored;
        Fields fields{stored.x1, stored.x2, stored.y1, stored.alpha, stored.beta};
        for (size_t k = kFirstWeight; k < kFieldCount; ++k)
            fields[k] = stored.weights[(k - kFirstWeight) / 4][(k - kFirstWeight) % 4];
        return fields;
    }();
    return texts;
}

Fields Decode(std::string_view data)
{
    Fields fields;
    size_t k = 0;
    for (; k < kFieldCount && !data.empty(); ++k) {
        const size_t end = data.find('\n');
        const std::string_view line = data.substr(0, std::min(end, kMaxText));
        fields[k] = QString::fromUtf8(line.data(), qsizetype(line.size()));
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
    }
    for (; k < kFieldCount; ++k)
        fields[k] = StoredTexts()[k];
    return fields;
}

enum class Report { None, Overflow, DivisionByZero, InvalidOperation, Other };

// A code rather than the text: nothing allocated in a run may outlive it, or
// libFuzzer takes every run for a possible leak and slows down to check.
Report ReportOf(const QString &text)
{
    if (text == kOverflowText)
        return Report::Overflow;
    if (text == kDivisionByZeroText)
        return Report::DivisionByZero;
    if (text == kInvalidOperationText)
        return Report::InvalidOperation;
    return Report::Other;
}

struct Reports {
    int count = 0;
    Report last = Report::None;
};
Reports reports;

// Redraws by outcome (indexed by Report) over the whole session, to show at
// exit that the error paths are reached at all.
long outcomes[5] = {};

void PrintOutcomes()
{
    // The main process of a -jobs session runs nothing itself.
    if (outcomes[0] + outcomes[1] + outcomes[2] + outcomes[3] == 0)
        return;
    std::printf("redraws: %ld whole, %ld overflow, %ld division by zero, %ld invalid operation\n",
                outcomes[0], outcomes[1], outcomes[2], outcomes[3]);
}

SpinEdit *SpinField(size_t k)
{
    if (k == kFirstSpin)
        return panel->HorizontalAngleEdit;
    if (k == kFirstSpin + 1)
        return panel->VerticalAngleEdit;
    return panel->WeightSpinEdit(int(k - kFirstWeight) / 4, int(k - kFirstWeight) % 4);
}

void PutTexts(const Fields &fields)
{
    PanelEntries entries{.x1 = fields[0],
                         .x2 = fields[1],
                         .y1 = fields[2],
                         .alpha = fields[kFirstSpin],
                         .beta = fields[kFirstSpin + 1]};
    for (size_t k = kFirstWeight; k < kFieldCount; ++k)
        entries.weights[(k - kFirstWeight) / 4][(k - kFirstWeight) % 4] = fields[k];
    EnterQuietly(*panel, entries);
}

// What ReadParameters must make of the panel, worked out independently.
struct Expectation {
    bool readOverflow = false;
    double window[3] = {0, 0, 0};
    double weights[4][4] = {};
    double alpha = 0, beta = 0;
};

double SpinNumber(size_t k)
{
    const SpinEdit *spin = SpinField(k);
    return ParseSpinInteger(spin->Editor()->text().toStdString()).value_or(spin->MinValue());
}

Expectation Expect()
{
    Expectation e;
    const QLineEdit *edits[3] = {panel->EditX1, panel->EditX2, panel->EditY1};
    try {
        for (int k = 0; k < 3; ++k)
            e.window[k] = DecimalToDouble(edits[k]->text().toStdString());
    } catch (const FloatError &) {
        e.readOverflow = true;
    }
    // Division of two exact doubles rounds once: the double nearest to value / 100.
    for (size_t k = kFirstWeight; k < kFieldCount; ++k)
        e.weights[(k - kFirstWeight) / 4][(k - kFirstWeight) % 4] = SpinNumber(k) / 100.0;
    e.alpha = SpinNumber(kFirstSpin);
    e.beta = SpinNumber(kFirstSpin + 1);
    return e;
}

// A pixel colour no scene uses: it survives exactly when the image is not cleared.
constexpr Colour kSentinel{1, 2, 3};

void PutSentinel()
{
    panel->View().Picture().ClearImage(kSentinel);
}

bool SentinelKept()
{
    return LoadPixel(panel->View().Picture().Bitmap().constScanLine(0)) == kSentinel;
}

void CheckReport()
{
    Require(reports.count <= 1, "more than one error in one redraw");
}

void CheckParameters(const Expectation &e)
{
    const std::optional<SceneParameters> &drawn = panel->LastRedraw().scene;
    Require(drawn.has_value(), "a redraw that read its entries tells no scene");
    Require(SameBits(drawn->X1, e.window[0]) && SameBits(drawn->X2, e.window[1]) &&
                SameBits(drawn->Y1, e.window[2]),
            "window edges differ from the texts");
    const SceneParameters scene = ReadParameters(panel->Entries());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Require(SameBits(scene.Model.weights[i][j], e.weights[i][j]),
                    "weight differs from value / 100");
    Require(scene.Alpha == e.alpha && scene.Beta == e.beta, "angles differ from the spin values");
}

void CheckOutcome(const Expectation &e)
{
    CheckReport();
    if (e.readOverflow) {
        Require(reports.count == 1 && reports.last == Report::Overflow,
                "overflowing text not reported");
        Require(SentinelKept(), "image cleared although reading failed");
        return;
    }
    Require(!SentinelKept(), "image not cleared");
    CheckParameters(e);
    if (e.window[0] == e.window[1])
        Require(reports.count == 1 && reports.last == Report::DivisionByZero,
                "X1 = X2 without division by zero");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Never a window on a screen, whatever the environment says.
    UseOffscreenPlatform();
    static int argc = 1;
    static char name[] = "fuzz_redraw";
    static char *argv[] = {name, nullptr};
    // Kept for the whole run, as in the program; never destroyed.
    new QApplication(argc, argv);
    panel = new ControlPanel([](const QString &text) {
        const Report report = ReportOf(text);
        Require(report != Report::Other, "unexpected error text", text.toStdString());
        ++reports.count;
        reports.last = report;
    });
    std::atexit(PrintOutcomes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PutTexts(Decode(std::string_view(reinterpret_cast<const char *>(data), size)));
    const Expectation expectation = Expect();
    PutSentinel();
    reports = {};
    panel->Redraw();
    CheckOutcome(expectation);
    ++outcomes[size_t(reports.last)];
    return 0;
}
