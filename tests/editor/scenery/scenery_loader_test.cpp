// Loading scenery.cfg into the area table: the two passes, the columns, the order and the selected
// row; and the layer texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/scenery/area_table.h"
#include "tests/editor/scenery/panel_fixture.h"

namespace scenery_test {
namespace {

// Tests how a scenery.cfg becomes the area table, first through the layer text functions alone,
// then through the panel with files put into the fixture. A load reads the sections by number,
// builds one row for each area it can show and derives the layer columns. From these come the
// shown order and the selected row, whose values fill the slots. Rows() stays in section order
// whatever the shown order is, so the tests index rows by section and compare titles for the
// order. Notices pile up in the dialogs fixture until a test takes them.
TEST(AreaTableTexts, LayerNumberAndStrLayer) {
    // The whole text must be a number, otherwise the layer is 0: "12a" and "1 2" do not count as
    // 12 or 1. One sign is accepted, two are not, and an exponent without digits or a value too
    // large for a double ("1e400") also gives 0. The comparison cannot tell -0 from 0, since the
    // two are equal as doubles.
    const std::pair<const char*, double> numbers[] = {{"12", 12},    {"012", 12}, {"0", 0},
                                                      {"", 0},       {"abc", 0},  {"12a", 0},
                                                      {"1.5", 1.5},  {"-3", -3},  {"+5", 5},
                                                      {"+-5", 0},    {"--5", 0},  {"12.", 12},
                                                      {".5", 0.5},   {".", 0},    {"1e2", 100},
                                                      {"1E+2", 100}, {"1e", 0},   {"1e400", 0},
                                                      {"-0", 0},     {"1 2", 0},  {"99999999999", 99999999999.0}};
    for (auto [text, layer] : numbers) EXPECT_EQ(scenery::LayerNumber(text), layer) << text;
    // The last entry is the priority sum, highest layer minus own layer plus 1, for layers 12 and
    // 1.1. It must come out as "11.9", without digits from binary rounding.
    const std::pair<double, const char*> shown[] = {
        {12, "12"}, {-3, "-3"}, {1.5, "1.5"}, {0, "0"}, {99999999999.0, "99999999999"}, {12 - 1.1 + 1, "11.9"}};
    for (auto [layer, text] : shown) EXPECT_EQ(scenery::LayerText(layer), text) << layer;
    // The results fit two zeros put before numbers below 10 and one before those below 100, then a
    // cut to the first three characters. So 1.5 goes through "001.5" to "001", 1000 becomes "100",
    // and -5 goes through "00-5" to "00-".
    const std::pair<double, const char*> texts[] = {{7, "007"},    {42, "042"},   {123, "123"},   {0, "000"},
                                                    {999, "999"},  {1000, "100"}, {12345, "123"}, {1.5, "001"},
                                                    {12.5, "012"}, {-5, "00-"}};
    for (auto [layer, text] : texts) EXPECT_EQ(scenery::StrLayer(layer), text) << layer;
    EXPECT_EQ(scenery::AreaSection(1), "Area.001");
    EXPECT_EQ(scenery::AreaSection(42), "Area.042");
    EXPECT_EQ(scenery::AreaSection(999), "Area.999");
}

struct LoadCase {
    const char* what;
    std::string cfg;
    std::vector<std::string> shown;  // Titles in the shown order
};

TEST_F(PanelTest, RowsOfALoad) {
    // Areas are looked up by number from Area.001 on, so their place in the file does not matter,
    // and the first number without a Title ends the list. Areas without a Layer tie at 0 and keep
    // their section order, which is why A, B, C come out as written.
    const LoadCase cases[] = {
        {"a gap ends the list",
         "[General]\r\nTitle=x\r\n[Area.001]\r\nTitle=A\r\n[Area.002]\r\nTitle=B\r\n[Area.003]\r\nTitle=C\r\n"
         "[Area.005]\r\nTitle=E\r\n",
         {"A", "B", "C"}},
        {"an empty Title ends the list", Cfg({Area("A", 1), "Title=\r\nLayer=1", Area("C", 1)}), {"A"}},
        {"names without regard to case", "[General]\r\nTitle=x\r\n[AREA.001]\r\ntitle=Capitals\r\n", {"Capitals"}},
        {"no areas", Cfg({}), {}},
        {"areas after [General] only by number",
         "[Area.002]\r\nTitle=Two\r\n[Area.001]\r\nTitle=One\r\n[General]\r\nk=v\r\n",
         {"One", "Two"}},
    };
    for (const LoadCase& c : cases) {
        // Each case overwrites the same file and loads into the same panel, so rows left from the
        // case before would show up as extra titles.
        files.PutFile("C:\\FS9\\scenery.cfg", c.cfg);
        panel.LoadSceneryFile("C:\\FS9", 9);
        EXPECT_EQ(ShownTitles(), c.shown) << c.what;
        // This also holds for the case without areas: an empty table still has its columns and is
        // enabled, as are the slots.
        EXPECT_TRUE(panel.Table().HasColumns()) << c.what;
        EXPECT_TRUE(panel.Table().Enabled()) << c.what;
        for (int i = 0; i < scenery::kSlotCount; ++i) EXPECT_TRUE(panel.Slot(i).enabled) << c.what;
    }
    // The first case's Area.005 is told; the later cases load the same file and are not.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Loading SCENERY.CFG");
}

// After a load the areas that the table cannot show are told, with how many and why; the table
// is the one the load builds.
TEST_F(PanelTest, AreasTheTableCannotShowAreToldWithHowManyAndWhy) {
    const std::string one = "; this one cannot be edited here:";
    // The number is the total over all reasons; each reason then has a line with its own count. In
    // the last case 4 is 1 + 1 + 1 + 1, as a section is counted under one reason.
    const auto these = [](int n) { return "; these " + std::to_string(n) + " cannot be edited here:"; };
    const std::string gap = " after a gap in the numbering: the table ends before ";
    const std::string twice = " with the number of an earlier section: only the first section of a number is read.";
    const std::string above = " numbered above 999: the table holds Area.001 to Area.999.";
    const std::string digits = " not numbered with three digits from 001 to 999 (as Area.001).";
    // Each cfg is loaded once. A section counts as an area if only digits follow "Area.", so
    // Area.x1 and Area.002a are passed over in silence. The value decides between the number
    // reasons: Area.01000 is above 999, while Area.1, Area.02 and Area.000 have the wrong form.
    const struct {
        const char* what;
        std::string cfg;
        size_t rows;
        bool told;
        std::string reasons;  // after the file's path
    } cases[] = {
        {"none: other sections are not areas",
         Cfg({Area("A", 1), Area("B", 1)}) + "[Areas]\r\nTitle=x\r\n[Area.]\r\n[Area.x1]\r\n[Area.002a]\r\n", 2, false,
         ""},
        {"after a gap",
         "[General]\r\nk=v\r\n[Area.001]\r\nTitle=A\r\n[Area.002]\r\nTitle=B\r\n[Area.005]\r\nTitle=E\r\n"
         "[Area.007]\r\nTitle=G\r\n",
         2, true, these(2) + "\n2" + gap + "Area.003, the first number without a Title."},
        {"the section without a Title and those after it", Cfg({Area("A", 1), "Title=\r\nLayer=1", Area("C", 1)}), 1,
         true, these(2) + "\n2" + gap + "Area.002, the first number without a Title."},
        {"above 999", Cfg({Area("A", 1)}) + "[Area.1000]\r\nTitle=X\r\n", 1, true, one + "\n1" + above},
        {"a second section of a number, in any case", Cfg({Area("A", 1)}) + "[AREA.001]\r\nTitle=Again\r\n", 1, true,
         one + "\n1" + twice},
        {"not three digits", Cfg({Area("A", 1)}) + "[Area.1]\r\nTitle=X\r\n[Area.000]\r\nTitle=Y\r\n", 1, true,
         these(2) + "\n2" + digits},
        {"every reason in one notice",
         Cfg({Area("A", 1)}) +
             "[Area.003]\r\nTitle=C\r\n[area.001]\r\nTitle=A2\r\n[Area.01000]\r\nTitle=K\r\n[Area.02]\r\n",
         1, true,
         these(4) + "\n1" + twice + "\n1" + above + "\n1" + digits + "\n1" + gap +
             "Area.002, the first number without a Title."},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case: the notice is given once per file, so a shared path
        // would silence every case after the first one told.
        const std::string dir = "C:\\FS" + std::to_string(++folder);
        const std::string path = dir + "\\scenery.cfg";
        files.PutFile(path, c.cfg);
        panel.LoadSceneryFile(dir, 9);
        EXPECT_EQ(panel.Table().Rows().size(), c.rows);
        // Taking the notices also empties the list, so the next case sees just its own.
        const std::vector<Shown> shown = dialogs.TakeShown();
        if (!c.told) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_EQ(shown, (std::vector<Shown>{{Kind::kNotice,
                                              "The table cannot show every [Area.nnn] section of " + path + c.reasons,
                                              "Loading SCENERY.CFG"}}));
    }
}

// One notice per file and run: loading the file again (as a save does), also by a name in other
// letter case, says nothing; another file with areas of its own is told.
TEST_F(PanelTest, UnshownAreasAreToldOncePerFile) {
    // Area.002 is missing, so Area.003 lies after a gap and gives a notice. Both simulators get
    // the same text, so only the path can tell the two files apart.
    const std::string cfg = Cfg({Area("A", 1)}) + "[Area.003]\r\nTitle=C\r\n";
    Install(9, "C:\\FS9", cfg);
    Install(8, "C:\\FS8", cfg);
    panel.InitializeRight();
    panel.LocateSimulatorFolders();
    panel.CmdCFGOn();
    EXPECT_EQ(dialogs.TakeShown().size(), 1u);
    panel.LoadSceneryFile("C:\\FS9", 9);
    // The same file in other letter case: the record of files already told must compare paths
    // without regard to case.
    panel.LoadSceneryFile("c:\\fs9", 9);
    ASSERT_TRUE(panel.CmdCFGOff());
    panel.CmdCFGOn();
    EXPECT_TRUE(dialogs.TakeShown().empty());
    // Switching the version loads the other simulator's file, which has not been told yet.
    panel.OnVersionClick(1);
    EXPECT_EQ(dialogs.TakeShown().size(), 1u) << "FS2002's file";
}

TEST_F(PanelTest, LayersSortDescendingWithPriorityAndTheHighestSelected) {
    Open(Cfg({Area("Three", 3), Area("Twelve", 12), Area("Seven", 7)}));
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Twelve", "Seven", "Three"}));
    const auto& rows = panel.Table().Rows();
    // values[5] is the priority, highest layer minus own layer plus 1: 12 - 3 + 1 = 10, 12 - 12 +
    // 1 = 1 and 12 - 7 + 1 = 6. It depends on the highest layer of the whole table, so it can be
    // filled in only once all layers are known.
    EXPECT_EQ(rows[0].values[5], "10");
    EXPECT_EQ(rows[1].values[5], "1");
    EXPECT_EQ(rows[2].values[5], "6");
    EXPECT_EQ(rows[1].values[4], "012");
    EXPECT_EQ(SelectedRow().Title(), "Twelve");
}

TEST_F(PanelTest, LastRowOfTheHighestLayerIsSelectedAndTiesKeepSectionOrder) {
    Open(Cfg({Area("First", 5), Area("Low", 2), Area("Second", 5)}));
    // First and Second share the highest layer 5. The later one is selected although the earlier
    // one is shown on top, so the selected row need not be the first shown.
    EXPECT_EQ(SelectedRow().Title(), "Second");
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"First", "Second", "Low"}));
}

TEST_F(PanelTest, EveryColumnOfARow) {
    // Covers the clean-up of values: quotes around the Title go, and so do the blanks around "="
    // and at the end of Flatten.0. Texture_ID and Local are present but reach no column.
    Open(Cfg({"Title=\"Quoted Title\"\r\nActive=TRUE\r\nLayer=012\r\nTexture_ID=7\r\nLocal=Scenery\\World\r\n"
              "Flatten.0 =  100,N1 \t\r\nFlatten.1=200\r\nExclude=N1,E1,N2,E2,all",
              "Title=Other\r\nActive=True\r\nLayer=x\r\nFlatten.3=300", "Title=Third\r\nActive=FALSE"}));
    const auto& rows = panel.Table().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].section, "Area.001");
    // By index: 0 Title, 1 Active, 2 "A" if Active is exactly TRUE, 3 to 5 the layer as number,
    // three characters and priority, 10 to 19 Flatten.0 to Flatten.9, 20 Exclude, 21 whether the
    // row is modified.
    const std::array<std::string, scenery::kColumnCount> first{
        "Quoted Title",    "TRUE", "A", "12", "012", "1", "", "", "", "",
        "100,N1",          "200",  "",  "",   "",    "",  "", "", "", "",
        "N1,E1,N2,E2,all", "NO"};
    EXPECT_EQ(rows[0].values, first);
    // A Layer that is no number is layer 0; True is not TRUE.
    const std::array<std::string, scenery::kColumnCount> second{
        "Other", "True", "", "0", "000", "13", "", "", "", "", "", "", "", "300", "", "", "", "", "", "", "", "NO"};
    EXPECT_EQ(rows[1].values, second);
    EXPECT_EQ(rows[2].values[1], "FALSE");
    EXPECT_EQ(rows[2].values[2], "");
    EXPECT_EQ(rows[2].values[3], "0");  // no Layer key
}

TEST_F(PanelTest, ALayerWithDecimalsIsANumber) {
    Open(Cfg({Area("Whole", 2), "Title=Half\r\nLayer=2.50", "Title=Tiny\r\nLayer=0.5"}));
    const auto& rows = panel.Table().Rows();
    // Selection goes by the number, so 2.5 beats 2. The shown order goes by the three-character
    // text, where the two tie and keep section order, so the selected Half stands below Whole.
    EXPECT_EQ(SelectedRow().Title(), "Half");
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Whole", "Half", "Tiny"}));  // both "002"
    EXPECT_EQ(rows[1].values[3], "2.5");
    EXPECT_EQ(rows[1].values[4], "002");
    EXPECT_EQ(rows[1].values[5], "1");
    // 2.5 - 2 + 1 = 1.5: priorities keep their decimals.
    EXPECT_EQ(rows[0].values[5], "1.5");
    EXPECT_EQ(rows[2].values[5], "3");
}

TEST_F(PanelTest, SlotsShowTheSelectedRowAfterALoad) {
    Open(Cfg({Area("Low", 1, "Flatten.0=1\r\nExclude=e"), Area("High", 9, "Flatten.0=keep\r\nFlatten.1=these")}));
    EXPECT_EQ(SelectedRow().Title(), "High");
    EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"keep", "these", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_TRUE(HighlightedSlots().empty());
    // So a drop right after the load adds to the values instead of replacing them with nothing.
    panel.OnSlotDrop(4, "Flatten.0=new");
    // The drop on slot 4 lands in slot 2, the first free one, and the key in the dropped line does
    // not choose the slot.
    EXPECT_EQ(SelectedRow().Slot(0), "keep");
    EXPECT_EQ(SelectedRow().Slot(2), "new");
}

TEST_F(PanelTest, TwoLoadsGiveOneTable) {
    Open(Cfg({Area("A", 1), Area("B", 2)}));
    panel.LoadSceneryFile("C:\\FS9", 9);
    EXPECT_TRUE(panel.Table().HasColumns());
    EXPECT_EQ(panel.Table().Rows().size(), 2u);
    // Order() must be rebuilt along with the rows; if a load appended to it, it would hold 4
    // entries here.
    EXPECT_EQ(panel.Table().Order().size(), 2u);
}

// A load fills the rows of the load before again: nothing of them may stay, whatever the new
// file holds or lacks, and an edited row's snapshot goes with them.
TEST_F(PanelTest, AReloadOfAnotherFileKeepsNothingOfTheRowsBefore) {
    Open(Cfg({Area("A long title of the first file's first area", 5,
                   "Flatten.0=100,N1 long value\r\nFlatten.1=200\r\nFlatten.9=900\r\nExclude=N1,E1,N2,E2,all"),
              Area("B", 9, "Flatten.0=x"), Area("C", 1, "Exclude=e")}));
    panel.OnRowSelected(0);
    panel.OnSlotDrop(2, "Flatten.0=edited");  // the row's snapshot is taken
    ASSERT_TRUE(panel.CfgModified());
    // Fewer rows, shorter values, missing keys and a Layer that is no number: each would let
    // something of the first file show through if a row were filled without being cleared.
    const std::string second = Cfg({"Title=Z\r\nLayer=x", Area("Y", 3, "Flatten.1=short")});
    files.PutFile("C:\\FS9\\scenery.cfg", second);
    panel.LoadSceneryFile("C:\\FS9", 9);

    RecordingView freshView;
    // A controller that has never loaded anything reads the same file, and its table is the
    // expected result.
    scenery::PanelController fresh{registry, bytes, dialogs, freshView};
    fresh.LoadSceneryFile("C:\\FS9", 9);
    const auto& rows = panel.Table().Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const scenery::AreaRow& expected = fresh.Table().Rows()[i];
        EXPECT_EQ(rows[i].section, expected.section);
        EXPECT_EQ(rows[i].values, expected.values) << rows[i].section;
        EXPECT_EQ(rows[i].loadedLayer, expected.loadedLayer);
        // A row holds a snapshot of its loaded values only once it is edited, so a fresh row has
        // none.
        EXPECT_EQ(rows[i].loaded, nullptr);
    }
    EXPECT_EQ(panel.Table().Order(), fresh.Table().Order());
    EXPECT_EQ(panel.Table().Selected(), fresh.Table().Selected());
}

TEST_F(PanelTest, NotASceneryFileChangesNothing) {
    Open(Cfg({Area("A", 1, "Flatten.0=x")}));
    // An unsaved edit, so that a refused load can be seen to leave the edits, the slots and the
    // modified state alone.
    panel.OnSlotDrop(1, "Flatten.0=y");
    const std::vector<std::string> slots = SlotTexts();
    // An empty file, one without [General] and one whose [General] has no key are all refused. A
    // single key in [General] is enough, as the k=v files in the tests above show.
    for (const char* bad : {"", "[Area.001]\r\nTitle=A\r\n", "[General]\r\n"}) {
        files.PutFile("C:\\FS9\\scenery.cfg", bad);
        panel.LoadSceneryFile("C:\\FS9", 9);
        // Unlike the notice about unshown areas, this one comes at every attempt, even for the
        // same path.
        EXPECT_EQ(dialogs.TakeShown(),
                  (std::vector<Shown>{{Kind::kNotice, "This is not a Scenery.cfg file", "Bad file"}}));
        EXPECT_TRUE(panel.CfgModified());
        EXPECT_EQ(SlotTexts(), slots);
        EXPECT_EQ(SelectedRow().Slot(1), "y");
    }
    panel.LoadSceneryFile("C:\\Nowhere", 9);  // no file at all
    EXPECT_EQ(dialogs.TakeShown().size(), 1u);
}

}  // namespace
}  // namespace scenery_test
