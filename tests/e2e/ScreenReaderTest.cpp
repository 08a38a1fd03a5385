// What a screen reader finds of the real program: the program runs on a
// private X server and talks to a private accessibility bus, and the test
// reads the bus through libatspi as Orca does, with keys pressed as a user's
// hands press them.

#include "e2e/support/AccessibilityBus.h"
#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>

// Readable failure messages.
void PrintTo(const BusValue &value, std::ostream *out)
{
    *out << value.current << " in " << value.minimum << " ... " << value.maximum << " by "
         << value.step;
}

void PrintTo(const ValueChange &change, std::ostream *out)
{
    *out << change.source.toStdString() << " = " << change.value;
}

namespace
{

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

const QString kPictureName = "Picture of the surface";

// What each spin edit holds when the program starts.
std::map<std::string, BusValue> SpinEditsAtStart()
{
    std::map<std::string, BusValue> spins = {
        {"Horizontal angle", {20, 1, 89, 5}},
        {"Vertical angle", {30, 1, 89, 5}},
    };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            spins[WeightName(i, j).toStdString()] = {100, 0, 500, 10};
    return spins;
}

class ScreenReaderTest : public ScreenFixture
{
protected:
    // One bus for the process, as libatspi allows; each test starts the
    // program afresh on it. The listener is there before any program starts,
    // so that every program sends its value changes from the first.
    static void SetUpTestSuite()
    {
        bus_ = std::make_unique<AccessibilityBus>(QUILLMERE_AT_SPI_BUS_LAUNCHER);
        if (bus_->Problem().isEmpty())
            valueChanges_ = std::make_unique<ValueChanges>();
    }

    static void TearDownTestSuite()
    {
        valueChanges_.reset();
        bus_.reset();
    }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(bus_->Problem(), "");
        ASSERT_EQ(valueChanges_->Problem(), "");
        ASSERT_NO_FATAL_FAILURE(StartScreen());
        ASSERT_NO_FATAL_FAILURE(StartProgram(BuiltProgram(QUILLMERE_PROGRAM),
                                             bus_->ForProgram(screen_->Environment())));
        const std::optional<BusObject> application =
            FindApplication(screen_->Program().Process().processId());
        ASSERT_TRUE(application) << "the program never joined the accessibility bus";
        busPanel_ = Window(*application, panel().windowTitle());
        busView_ = Window(*application, view().windowTitle());
        ASSERT_TRUE(busPanel_) << "no panel on the bus";
        ASSERT_TRUE(busView_) << "no view window on the bus";
    }

    static std::optional<BusObject> Window(const BusObject &application, const QString &title)
    {
        for (const BusObject &window : application.Children())
            if (window.Name() == title)
                return window;
        return std::nullopt;
    }

    // The panel's control of that name; fails the test when there is none.
    BusObject Control(const QString &name) const
    {
        for (const BusObject &object : busPanel_->Descendants())
            if (object.Name() == name)
                return object;
        ADD_FAILURE() << "no control named \"" << name.toStdString() << "\"";
        return *busPanel_;
    }

    std::optional<BusObject> Picture() const
    {
        for (const BusObject &object : busView_->Descendants())
            if (object.Role() == ATSPI_ROLE_IMAGE)
                return object;
        return std::nullopt;
    }

    // A click into the control's text, clear of a spin edit's arrows at its
    // right end, then the wait until it has the keyboard.
    AssertionResult Focus(const BusObject &control) const
    {
        const QRect place = control.Extents();
        if (place.isEmpty())
            return AssertionFailure() << "the control has no place on the screen";
        if (!screen_->Input().Click({place.left() + place.width() / 4, place.center().y()}))
            return AssertionFailure() << screen_->Input().Problem().toStdString();
        if (!WaitUntil([&] { return screen_->X().InputFocus() == screen_->Panel().id; }))
            return AssertionFailure() << "the panel never got the keyboard";
        if (!WaitUntil([&] { return control.Has(ATSPI_STATE_FOCUSED); }))
            return AssertionFailure() << "the bus never reported the control focused";
        return AssertionSuccess();
    }

    AssertionResult Press(const QString &keys) const
    {
        if (screen_->Input().Key(keys))
            return AssertionSuccess();
        return AssertionFailure() << screen_->Input().Problem().toStdString();
    }

    AssertionResult Type(const QString &text) const
    {
        if (screen_->Input().Type(text))
            return AssertionSuccess();
        return AssertionFailure() << screen_->Input().Problem().toStdString();
    }

    // The value changes heard after a key, each with the value read when it
    // arrived, as a user hears them who listens before the next key.
    std::vector<ValueChange> HeardAfter(const QString &key) const
    {
        const size_t before = valueChanges_->Heard().size();
        EXPECT_TRUE(Press(key));
        EXPECT_TRUE(WaitUntil([&] {
            DeliverBusEvents();
            return valueChanges_->Heard().size() > before;
        })) << "nothing heard after "
            << key.toStdString();
        // Once the program has handled the key, a call to it returns after
        // everything it sent before: no late change is left for the next key.
        EXPECT_TRUE(screen_->X().Ping(screen_->Panel().id, kPatience));
        busPanel_->Name();
        DeliverBusEvents();
        const std::vector<ValueChange> &heard = valueChanges_->Heard();
        return {heard.begin() + std::min(before, heard.size()), heard.end()};
    }

    // What a screen reader speaks of them: Orca passes over a value equal to
    // the one it has just read.
    static std::vector<ValueChange> Spoken(std::vector<ValueChange> heard)
    {
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        return heard;
    }

    static AssertionResult Describes(const BusObject &picture, const QString &expected)
    {
        QString description;
        if (WaitUntil([&] { return (description = picture.Description()) == expected; }))
            return AssertionSuccess();
        return AssertionFailure() << "the picture is described as \"" << description.toStdString()
                                  << "\"";
    }

    static inline std::unique_ptr<AccessibilityBus> bus_;
    static inline std::unique_ptr<ValueChanges> valueChanges_;
    std::optional<BusObject> busPanel_, busView_;
};

TEST_F(ScreenReaderTest, EverySpinEditTellsItsValueRangeAndStep)
{
    std::map<std::string, BusValue> heard;
    for (const BusObject &object : busPanel_->Descendants())
        if (object.Role() == ATSPI_ROLE_SPIN_BUTTON) {
            const std::string name = object.Name().toStdString();
            const std::optional<BusValue> value = object.Value();
            ASSERT_TRUE(value) << name << " has no value interface";
            heard[name] = *value;
            // The text is there to read as well, as in any spin button.
            EXPECT_EQ(object.Text(), QString::number(value->current)) << name;
        }
    EXPECT_EQ(heard, SpinEditsAtStart());
}

// Orca speaks a value change only when the value differs from the last one it
// read; a value that never changes is heard once at most.
TEST_F(ScreenReaderTest, EveryChangeIsHeardWithTheNewValue)
{
    using Changes = std::vector<ValueChange>;
    const QString angle = "Horizontal angle", weight = "Weight m21, row 2, column 1";
    ASSERT_TRUE(Focus(Control(angle)));
    EXPECT_EQ(Spoken(HeardAfter("Up")), (Changes{{angle, 25}}));
    EXPECT_EQ(Spoken(HeardAfter("Up")), (Changes{{angle, 30}}));
    ASSERT_TRUE(Focus(Control(weight)));
    EXPECT_EQ(Spoken(HeardAfter("Down")), (Changes{{weight, 90}}));
    ASSERT_TRUE(Press("ctrl+a"));
    EXPECT_EQ(Spoken(HeardAfter("7")), (Changes{{weight, 7}}));
    EXPECT_EQ(Spoken(HeardAfter("5")), (Changes{{weight, 75}}));
}

// The view's keys change the angle boxes as the arrows do: each change is
// heard from its box, and the picture's description follows.
TEST_F(ScreenReaderTest, TheViewsKeysAreHeardFromTheBoxesTheyChange)
{
    using Changes = std::vector<ValueChange>;
    const std::optional<BusObject> picture = Picture();
    ASSERT_TRUE(picture) << "no picture in the view window";
    ASSERT_TRUE(screen_->Input().Click(picture->Extents().center()));
    ASSERT_TRUE(WaitUntil([&] { return screen_->X().InputFocus() == screen_->View().id; }));
    EXPECT_EQ(Spoken(HeardAfter("Right")), (Changes{{"Horizontal angle", 21}}));
    EXPECT_EQ(Spoken(HeardAfter("Down")), (Changes{{"Vertical angle", 29}}));
    EXPECT_TRUE(Describes(*picture, "Left -300, right 300, bottom -300, top 306; "
                                    "horizontal angle 21°, vertical angle 29°."));
    ASSERT_TRUE(Press("plus"));
    EXPECT_TRUE(Describes(*picture, "Left -240, right 240, bottom -239.4, top 245.4; "
                                    "horizontal angle 21°, vertical angle 29°."));
}

// A caption standing beside a control ("x =", "Horizont. Angle") labels
// nothing: Orca would speak a label in place of the name, or both.
TEST_F(ScreenReaderTest, EachControlIsAnnouncedOnceByWhatItSets)
{
    const struct {
        QString name;
        bool enabled;
    } edits[] = {
        {"Left edge", true},
        {"Right edge", true},
        {"Bottom edge", true},
        {"Top edge", false},
    };
    for (const auto &edit : edits) {
        const BusObject control = Control(edit.name);
        EXPECT_EQ(control.Role(), ATSPI_ROLE_TEXT) << edit.name.toStdString();
        EXPECT_EQ(control.Has(ATSPI_STATE_ENABLED), edit.enabled) << edit.name.toStdString();
    }
    for (const BusObject &object : busPanel_->Descendants()) {
        const std::vector<AtspiRelationType> relations = object.Relations();
        EXPECT_EQ(std::count(relations.begin(), relations.end(), ATSPI_RELATION_LABELLED_BY), 0)
            << object.Name().toStdString() << " has a label";
    }
}

TEST_F(ScreenReaderTest, ThePictureTellsWhatItShowsAndWhyItsRedrawStopped)
{
    const std::optional<BusObject> picture = Picture();
    ASSERT_TRUE(picture) << "no picture in the view window";
    EXPECT_EQ(picture->Name(), kPictureName);
    EXPECT_TRUE(Describes(*picture, "Nothing drawn yet; Start draws the surface."));

    // The focus starts on Start.
    ASSERT_TRUE(WaitUntil([&] { return screen_->X().InputFocus() == screen_->Panel().id; }));
    ASSERT_TRUE(Press("Return"));
    EXPECT_TRUE(Describes(*picture, "Left -300, right 300, bottom -300, top 306; "
                                    "horizontal angle 20°, vertical angle 30°."));

    // The left edge on the right one: the redraw stops, and its error box is
    // open while the picture tells why.
    ASSERT_TRUE(Focus(Control("Left edge")));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("300"));
    ASSERT_TRUE(Press("shift+Tab Return"));
    EXPECT_TRUE(Describes(*picture, "Left 300, right 300, bottom -300, top -300; "
                                    "horizontal angle 20°, vertical angle 30°. "
                                    "The redraw stopped: Floating point division by zero."));
    EXPECT_EQ(picture->Name(), kPictureName);
}

} // namespace
