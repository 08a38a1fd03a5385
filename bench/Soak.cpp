// Many redraws in one process, through the panel's handlers on the offscreen
// platform, with seeded parameters that reach every outcome: clean scenes and
// errors in reading, the window mapping, the view set-up, the pen net, the
// surface and the pixels. Fails when a redraw ends otherwise than its scene
// was made for, or when the resident memory grows by more than 1 MiB after
// the warm-up.
//
// Usage: soak [redraws (REDRAWS, else 1000000)] [seed]

#include "panel/ControlPanel.h"
#include "support/FaultTexts.h"
#include "support/OffscreenPlatform.h"
#include "support/QuietPanel.h"
#include "toolkit/ErrorReport.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

enum class Outcome { Clean, Reading, WindowMapping, ViewSetUp, PenNet, Surface, Pixels, Count };

constexpr int kOutcomes = int(Outcome::Count);
constexpr const char *kOutcomeNames[kOutcomes] = {
    "clean", "reading", "window mapping", "view set-up", "pen net", "surface", "pixels"};

// The panel's inputs for one redraw and the error it must end with (empty
// for a clean scene).
struct Scene {
    Outcome outcome = Outcome::Clean;
    ParameterEntries entries;
    QString error;
};

class SceneMaker
{
public:
    explicit SceneMaker(uint64_t seed) : random_(seed)
    {
        for (auto &row : weights_)
            row.fill(100);
    }

    Scene Next()
    {
        Scene scene = CleanScene();
        scene.outcome = Outcome(Pick(0, kOutcomes - 1));
        switch (scene.outcome) {
        case Outcome::Clean:
        case Outcome::Count:
            break;
        case Outcome::Reading:
            BreakReading(scene);
            break;
        case Outcome::WindowMapping:
            scene.entries.X2 = scene.entries.X1;
            scene.error = kDivisionByZeroText;
            break;
        case Outcome::ViewSetUp:
            BreakViewSetUp(scene);
            break;
        case Outcome::PenNet:
            // Pixels of a net point beyond the 32-bit range: a window a
            // millionth wide, or one far away.
            scene.entries.X1 = Pick(0, 1) ? "0" : "1e12";
            scene.entries.X2 = scene.entries.X1 == "0" ? "0.000001" : "1.0000000006e12";
            scene.error = kInvalidOperationText;
            break;
        case Outcome::Surface:
            // The normalising sum at the first point is m00 alone: 0 / 0.
            scene.entries.Weights[0][0] = 0;
            scene.error = kInvalidOperationText;
            break;
        case Outcome::Pixels:
            // 0.27 B0(v) - 0.51 B1(v) vanishes at v = 0.15, which the sampled v
            // misses by an ulp: finite points too far out for a pixel.
            scene.entries.Weights[0] = {27, -51, 0, 0};
            scene.error = kInvalidOperationText;
            break;
        }
        return scene;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::string Number(double low, double high)
    {
        return QString::number(std::uniform_real_distribution(low, high)(random_), 'f', 2)
            .toStdString();
    }

    // A window around the origin, wide enough to keep every pixel in range,
    // angles the view set-up takes, and positive weights, two of them changed
    // from the last scene.
    Scene CleanScene()
    {
        Scene scene;
        ParameterEntries &entries = scene.entries;
        entries.X1 = Number(-1000, -100);
        entries.X2 = Number(100, 1000);
        entries.Y1 = Number(-1000, -100);
        entries.Alpha = Pick(1, 89);
        entries.Beta = Pick(1, 89);
        for (int change = 0; change < 2; ++change)
            weights_[Pick(0, 3)][Pick(0, 3)] = Pick(1, 500);
        entries.Weights = weights_;
        return scene;
    }

    void BreakReading(Scene &scene)
    {
        const char *tooLarge[] = {"1e400", "-2e308", "1.8e308"};
        std::string *edits[] = {&scene.entries.X1, &scene.entries.X2, &scene.entries.Y1};
        *edits[Pick(0, 2)] = tooLarge[Pick(0, 2)];
        scene.error = kOverflowText;
    }

    void BreakViewSetUp(Scene &scene)
    {
        if (Pick(0, 1)) {
            (Pick(0, 1) ? scene.entries.Alpha : scene.entries.Beta) = 0;
            scene.error = kDivisionByZeroText;
            return;
        }
        // At a quarter turn these betas round a cosine to just below -1.
        const int quarterTurns[] = {90, 180, 270, 360};
        const int betas[] = {14, 24, 30, 36, 41, 49, 54, 63, 66, 75, 77};
        scene.entries.Alpha = quarterTurns[Pick(0, 3)];
        scene.entries.Beta = betas[Pick(0, 10)];
        scene.error = kInvalidOperationText;
    }

    std::mt19937_64 random_;
    std::array<std::array<int32_t, 4>, 4> weights_;
};

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class Soak
{
public:
    Soak(long redraws, uint64_t seed) : redraws_(redraws), scenes_(seed) { panel_.show(); }

    int Run()
    {
        const long warmUp = std::min(5000L, redraws_ / 10);
        long residentAtStart = ResidentKiB();
        for (long redraw = 0; redraw < redraws_; ++redraw) {
            if (redraw == warmUp)
                residentAtStart = ResidentKiB();
            RedrawOne(redraw);
        }
        const long residentAtEnd = ResidentKiB();
        PrintOutcomes();
        std::printf("soak: %ld redraws, %ld errors reported, resident memory %ld KiB at start, "
                    "%ld KiB at end\n",
                    redraws_, errors_, residentAtStart, residentAtEnd);
        return unexpected_ == 0 && residentAtEnd - residentAtStart <= 1024 ? 0 : 1;
    }

private:
    // As a user would: edits left (which sets the top edge), then Start or a
    // spin edit's change, which redraw alike.
    void RedrawOne(long redraw)
    {
        const Scene scene = scenes_.Next();
        EnterQuietly(panel_, AsTexts(scene.entries));
        panel_.ShowTopEdge();
        Check(redraw, scene, "ShowTopEdge", scene.outcome == Outcome::Reading ? scene.error : "");
        panel_.Redraw();
        Check(redraw, scene, "redraw", scene.error);
        ++seen_[int(scene.outcome)];
        QApplication::processEvents();
    }

    void Check(long redraw, const Scene &scene, const char *handler, const QString &expected)
    {
        errors_ += long(reported_.size());
        const bool asExpected = expected.isEmpty()
                                    ? reported_.empty()
                                    : reported_.size() == 1 && reported_.front() == expected;
        if (!asExpected && unexpected_++ < 10)
            std::fprintf(stderr, "soak: redraw %ld (%s, %s): %d errors, first \"%s\"\n", redraw,
                         kOutcomeNames[int(scene.outcome)], handler, int(reported_.size()),
                         reported_.empty() ? "" : qPrintable(reported_.front()));
        reported_.clear();
    }

    void PrintOutcomes() const
    {
        std::printf("soak: scenes by outcome:");
        for (int k = 0; k < kOutcomes; ++k)
            std::printf("%s %s %ld", k ? "," : "", kOutcomeNames[k], seen_[k]);
        std::printf("; %ld ended otherwise\n", unexpected_);
    }

    // What the panel's error boxes would have shown.
    std::vector<QString> reported_;
    ControlPanel panel_{[this](const QString &text) { reported_.push_back(text); }};
    long redraws_;
    SceneMaker scenes_;
    long errors_ = 0;
    long unexpected_ = 0;
    std::array<long, kOutcomes> seen_{};
};

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    const char *count = argc > 1 ? argv[1] : std::getenv("REDRAWS");
    const long redraws = count ? std::strtol(count, nullptr, 10) : 1000000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261216;
    Soak soak(redraws, seed);
    return soak.Run();
}
