#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "derived/CRosetteSetModel.h"
#include "derived/LineDataFilePath.h"
#include "derived/RosetteCompute.h"
#include "derived/RosetteTypes.h"
#include "model/RosetteGroupTable.h"

using namespace dertest;

namespace {

// ---- The results of one sample, worked out by hand -------------------------

struct SampleCase {
    const char* name;
    RosetteType type;
    double e[4];
    double E, mu;
    double want[6];  // e1, e2, s1, s2, tauMax, psi
};

class RosetteSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(RosetteSampleTest, SixResults) {
    const SampleCase& c = GetParam();
    float got[6];
    ComputeRosetteSample(c.type, c.e, c.E, c.mu, got);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], c.want[i], 1e-4 * std::max(1.0, std::fabs(c.want[i]))) << "result " << i;
}

constexpr double kEqualStress = 0.1 * 200.0 * 50.0 / (1.0 - 0.3);  // k E e / (1 - mu)

INSTANTIATE_TEST_SUITE_P(
    Cases, RosetteSampleTest,
    ::testing::Values(
        // Equal strains on every gauge: no shear, no direction.
        SampleCase{"ThreeRectEqual", kRosetteThreeRect, {50, 50, 50, 0}, 200, 0.3,
                   {50, 50, kEqualStress, kEqualStress, 0, 0}},
        SampleCase{"DeltaEqual", kRosetteDelta, {50, 50, 50, 0}, 200, 0.3,
                   {50, 50, kEqualStress, kEqualStress, 0, 0}},
        SampleCase{"FanEqual", kRosetteFan, {50, 50, 50, 50}, 200, 0.3,
                   {50, 50, kEqualStress, kEqualStress, 0, 0}},
        SampleCase{"UmbrellaEqual", kRosetteUmbrella, {50, 50, 50, 50}, 200, 0.3,
                   {50, 50, kEqualStress, kEqualStress, 0, 0}},
        // c = 0, d = 100, t = 0, R = 100; 0.1 x 200 x 100 / 1.3.
        SampleCase{"ThreeRectPureShear", kRosetteThreeRect, {100, 0, -100, 0}, 200, 0.3,
                   {100, -100, 1538.4615, -1538.4615, 1538.4615, 0}},
        // d = 0 and t > 0: d' = -1e-8, so psi is about -45.
        SampleCase{"ThreeRectZeroHalfDifference", kRosetteThreeRect, {0, 10, 0, 0}, 200, 0.3,
                   {10, -10, 153.84615, -153.84615, 153.84615, -45}},
        // 0 < d < 1e-8 and t > 0: d' = +1e-8, psi about +45.
        SampleCase{"ThreeRectTinyHalfDifference", kRosetteThreeRect, {1e-8, 10, 0, 0}, 200, 0.3,
                   {10, -10, 153.84615, -153.84615, 153.84615, 45}},
        // c = 100, d = 200, t = 0, R = 200; 10 x 100 / 0.75 and 10 x 200 / 1.25.
        SampleCase{"DeltaAlongGauge1", kRosetteDelta, {300, 0, 0, 0}, 100, 0.25,
                   {300, -100, 2933.3333, -266.66667, 1600, 0}},
        // c = 140 / 3, d = 120 - c, t = 60 / sqrt 3.
        SampleCase{"DeltaGeneral", kRosetteDelta, {120, 40, -20, 0}, 100, 0.25,
                   {127.77017, -34.436834, 1271.0502, -26.605781, 648.828, 12.642498}},
        // c = 60, d = 40, t = 100 / sqrt 3, R = 70.2377; 15 x 60 / 0.72 = 1250.
        SampleCase{"FanGeneral", kRosetteFan, {100, 50, 20, -50}, 150, 0.28,
                   {130.23769, -10.237692, 2073.0979, 426.90205, 823.09795, 27.642498}},
        // c = 25, d = -10, t = -10: R = 10 sqrt 2, psi = 0.5 x 45.
        SampleCase{"UmbrellaGeneral", kRosetteUmbrella, {10, 20, 30, 40}, 210, 0.3,
                   {39.142136, 10.857864, 978.44988, 521.55012, 228.44988, 22.5}},
        // 20 x (100 + 15) / 0.91 and 20 x (50 + 30) / 0.91; the shear is half
        // their difference, 20 x 50 / 2.6.
        SampleCase{"TwoRect", kRosetteTwoRect, {100, 50, 999, 999}, 200, 0.3,
                   {100, 50, 2527.4725, 1758.2418, 384.61538, 0}},
        // Gauge 2 the larger: a negative shear, 20 x -300 / 2.6.
        SampleCase{"TwoRectSecondLarger", kRosetteTwoRect, {-100, 200, 0, 0}, 200, 0.3,
                   {-100, 200, -879.12088, 3736.2637, -2307.6923, 0}},
        // mu = 0: the stresses are plain k E e.
        SampleCase{"TwoRectNoContraction", kRosetteTwoRect, {30, 10, 0, 0}, 100, 0.0,
                   {30, 10, 300, 100, 100, 0}},
        SampleCase{"Undefined", kRosetteNone, {1, 2, 3, 4}, 200, 0.3, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RosetteTypes, TextsGaugesAndExtensions) {
    struct Case {
        const char* text;
        RosetteType type;
        int gauges;
    } cases[] = {{"未 定 义", kRosetteNone, 0},  {"两片直角", kRosetteTwoRect, 2},
                 {"三片直角", kRosetteThreeRect, 3}, {"等    角", kRosetteDelta, 3},
                 {"扇    形", kRosetteFan, 4},   {"伞    形", kRosetteUmbrella, 4},
                 {"等角", kRosetteUnknown, 0},   {"", kRosetteUnknown, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RosetteTypeFromText(c.text), c.type) << c.text;
        EXPECT_EQ(RosetteGaugeCount(c.type), c.gauges) << c.text;
    }
    const char* ext[] = {".str1", ".str2", ".str3", ".str4", ".str5", ".str6"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RosetteResultExtension(kRosetteResultTexts[i]), ext[i]);
    EXPECT_EQ(RosetteResultExtension("tau"), ".tim");
}

TEST(LineDataFilePath, EachLineKindNamesItsFile) {
    struct Case {
        int kind;
        int k;
        const char* result;
        const char* want;
    } cases[] = {
        {0, 0, "", "/p/PCH001.tim"},        {1, 127, "ψ", "/p/PCH128.tim"},
        {2, 128, "", "/p/P_V001.vir"},      {2, 255, "", "/p/P_V128.vir"},
        {3, 0, "τ_Max", "/p/Pybh1.str5"},   {3, 0, "ε1", "/p/Pybh1.str1"},
        {4, 11, "ψ", "/p/Pybh12.str6"},     {3, 2, "other", "/p/Pybh3.tim"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLineDataFilePath(c.kind, c.k, "/p", "P", c.result), c.want) << c.kind << " " << c.k;
}

// ---- Gauge strain ---------------------------------------------------------

class RosetteFilesTest : public ::testing::Test {
protected:
    ChannelGuard guard;
    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    RosetteGroupTable table;
    DataFileSampling sampling;

    void SetUp() override {
        for (int c = 0; c < 8; ++c) {
            ChannelRecord& r = g_ChannelTable[c];
            r.inUse = 1;
            r.kind = kKindStrain;
            r.voltsPerCount = 0.5f;
            r.strainFactor = 2.0f;  // strain = raw
            r.quadA = 3.0f;         // never applied to gauges
            r.quadB = 7.0f;
            r.quadC = 11.0f;
            r.correctionScale = 1.0f;
            r.correctionOffset = 0.0f;
            r.elasticModulus = 200.0f;
            r.poissonRatio = 0.3f;
        }
        sampling.SampleFrequency = 50.0f;
        SetChannelList({0, 1, 2, 3, 4, 5, 6, 7});
    }
    std::string Tim(int channel) const { return GetChannelDataFilePath(dir.Path(), "P", channel); }
    std::string Result(int group, int i) const {
        return GetLineDataFilePath(3, group, dir.Path(), "P", kRosetteResultTexts[i]);
    }
    // Earlier results of a group, each file different.
    void WriteOldResults(int group) {
        for (int i = 0; i < 6; ++i) WriteFloatFile(Result(group, i), std::vector<float>(7, float(i) + 0.25f));
    }
    std::vector<std::string> ResultBytes(int group) const {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(FileExists(Result(group, i)) ? ReadBytes(Result(group, i)) : "");
        return out;
    }
    // The hidden files a run leaves beside the results.
    std::vector<std::string> HiddenFiles() const {
        std::vector<std::string> hidden;
        for (const std::string& name : ListFiles(dir.Path()))
            if (!name.empty() && name[0] == '.') hidden.push_back(name);
        return hidden;
    }
    void Group(int i, const char* type, const char* s1, const char* s2, const char* s3 = "",
               const char* s4 = "") {
        table.YBHCount = std::max(table.YBHCount, i + 1);
        table.YBHType[i] = type;
        table.Str1[i] = s1;
        table.Str2[i] = s2;
        table.Str3[i] = s3;
        table.Str4[i] = s4;
    }
};

TEST_F(RosetteFilesTest, GaugeStrainSkipsTheQuadraticConversion) {
    struct Case {
        bool poly;
        float scale, offset;
        int16_t raw;
        float want;
    } cases[] = {
        {false, 1.0f, 0.0f, 100, 100.0f},   // 100 x 0.5 x 2
        {false, 2.0f, 1.0f, 100, 201.0f},   // then x 2 + 1
        {false, 1.0f, 0.0f, -32768, -32768.0f},
        {true, 1.0f, 0.0f, 10, 11.0f},      // 1 + 2 x (10 x 0.5), no constant term added
        {true, 3.0f, -1.0f, 10, 32.0f},
    };
    for (const Case& c : cases) {
        ChannelRecord& r = g_ChannelTable[0];
        r.polyEnabled = c.poly ? 1 : 0;
        r.polyOrder = 1;
        r.polyCoef[0] = 1.0f;
        r.polyCoef[1] = 2.0f;
        r.correctionScale = c.scale;
        r.correctionOffset = c.offset;
        EXPECT_FLOAT_EQ(GaugeStrain(c.raw, 0), c.want) << c.poly << " " << c.raw;
    }
}

// ---- Result files ----------------------------------------------------------

class RosetteLengthTest : public RosetteFilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(RosetteLengthTest, ThreeRectGroupOverTheWholeRecord) {
    const int S = GetParam();
    std::vector<int16_t> g[3];
    for (int k = 0; k < 3; ++k) {
        g[k].resize(static_cast<size_t>(S));
        for (int s = 0; s < S; ++s) g[k][size_t(s)] = static_cast<int16_t>((s * (k + 3)) % 2000 - 1000);
        WriteTimFile(Tim(k), k, g[k]);
    }
    // Group 2 of the table; group 1 is undefined and makes no files.
    table.YBHCount = 2;
    Group(1, "三片直角", "CH001", "CH002", "CH003");
    ASSERT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", S, sampling), RosetteRunResult::kDone);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_FALSE(FileExists(Result(0, 0)));

    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_TRUE(BuildDataFileHeader(&h, &b, 0, sampling));
    std::vector<std::vector<float>> files;
    for (int i = 0; i < 6; ++i) {
        const std::string bytes = ReadBytes(Result(1, i));
        ASSERT_EQ(bytes.size(), 2048u + 4u * size_t(S)) << i;
        EXPECT_EQ(std::memcmp(bytes.data(), &h, sizeof h), 0) << i;
        EXPECT_EQ(std::memcmp(bytes.data() + sizeof h, &b, sizeof b), 0) << i;
        files.push_back(DataFileValues<float>(Result(1, i)));
    }
    // The rectangular rosette's textbook form: principal strains
    // (ea + ec) / 2 +- sqrt(((ea - eb)^2 + (eb - ec)^2) / 2), stresses by
    // Hooke's law, tan 2 psi = (2 eb - ea - ec) / (ea - ec).
    const double E = 200.0, mu = double(0.3f), k = 0.1;
    for (int s = 0; s < S; ++s) {
        const double ea = g[0][size_t(s)], eb = g[1][size_t(s)], ec = g[2][size_t(s)];
        const double half = std::sqrt(((ea - eb) * (ea - eb) + (eb - ec) * (eb - ec)) / 2.0);
        const double e1 = (ea + ec) / 2.0 + half, e2 = (ea + ec) / 2.0 - half;
        const double s1 = k * E / (1 - mu * mu) * (e1 + mu * e2), s2 = k * E / (1 - mu * mu) * (e2 + mu * e1);
        const double shear = 2 * eb - ea - ec;
        // Gauges 1 and 3 equal: the direction guard takes a tiny negative difference.
        const double psi = ea != ec ? 0.5 * std::atan(shear / (ea - ec)) * 180.0 / M_PI
                                    : shear > 0 ? -45.0 : shear < 0 ? 45.0 : 0.0;
        const double want[6] = {e1, e2, s1, s2, (s1 - s2) / 2.0, psi};
        for (int i = 0; i < 6; ++i)
            ASSERT_NEAR(files[size_t(i)][size_t(s)], want[i], 1e-5 * std::max(1.0, std::fabs(want[i])))
                << "sample " << s << " result " << i;
    }
}

// Two full blocks and a remainder; full blocks only; the remainder only.
INSTANTIATE_TEST_SUITE_P(Lengths, RosetteLengthTest, ::testing::Values(3000, 2048, 500, 1));

TEST_F(RosetteFilesTest, TwoRectGroupWritesItsShear) {
    WriteTimFile(Tim(4), 4, std::vector<int16_t>(1500, 40));
    WriteTimFile(Tim(5), 5, std::vector<int16_t>(1500, -20));
    Group(0, "两片直角", "CH005", "CH006");
    ASSERT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", 1500, sampling), RosetteRunResult::kDone);
    // 0.1 x 200 x (40 + 20) / (2 x 1.3) = 461.54: half of s1 - s2.
    const std::vector<float> tau = DataFileValues<float>(Result(0, 4));
    ASSERT_EQ(tau.size(), 1500u);
    for (size_t s : {0u, 1023u, 1024u, 1499u}) EXPECT_NEAR(tau[s], 461.53846, 1e-3) << s;
    EXPECT_EQ(DataFileValues<float>(Result(0, 5)), std::vector<float>(1500, 0.0f));
    EXPECT_EQ(DataFileValues<float>(Result(0, 0)), std::vector<float>(1500, 40.0f));
    EXPECT_EQ(DataFileValues<float>(Result(0, 1)), std::vector<float>(1500, -20.0f));
    // The header is gauge 1's.
    EXPECT_EQ(Int32At(ReadBytes(Result(0, 2)), 16), 4);
    EXPECT_TRUE(HiddenFiles().empty());
}

// Every type against Mohr's circle of a strain state (ex, ey, gxy): the gauge
// at angle a reads (ex + ey) / 2 + (ex - ey) / 2 cos 2a + gxy / 2 sin 2a; the
// principal strains are the circle's centre plus and minus its radius, the
// stresses follow by Hooke's law, the largest shear is half their difference
// and tan 2 psi = gxy / (ex - ey). The samples scale the state by 1, 2, -1
// and 0.5. A two-gauge rosette lies along the principal directions (gxy = 0).
TEST_F(RosetteFilesTest, EachTypeAgainstMohrsCircle) {
    struct TypeCase {
        const char* type;
        std::vector<double> angles;
        double ex, ey, gxy;  // chosen so that every reading is a whole count
    } cases[] = {
        {"两片直角", {0, 90}, 400, -200, 0},
        {"三片直角", {0, 45, 90}, 400, -200, 300},
        {"等    角", {0, 60, 120}, 300, -100, 600.0 / std::sqrt(3.0)},
        {"扇    形", {0, 60, 90, 120}, 300, -100, 600.0 / std::sqrt(3.0)},
        {"伞    形", {0, 45, 90, 135}, 400, -200, 300},
    };
    const double scales[] = {1, 2, -1, 0.5};
    const int S = 4;
    const double E = 200.0, mu = double(0.3f), k = 0.1;
    for (int c = 0; c < 5; ++c) {
        const TypeCase& t = cases[c];
        std::string labels[4];
        for (size_t g = 0; g < t.angles.size(); ++g) {
            const double a = t.angles[g] * M_PI / 180.0;
            const double reading = (t.ex + t.ey) / 2 + (t.ex - t.ey) / 2 * std::cos(2 * a) + t.gxy / 2 * std::sin(2 * a);
            ASSERT_NEAR(reading, std::round(reading), 1e-9) << t.type << " gauge " << g;
            std::vector<int16_t> raw;
            for (double sc : scales) raw.push_back(static_cast<int16_t>(std::lround(reading * sc)));
            const int channel = 4 * (c % 2) + int(g);
            WriteTimFile(Tim(channel), channel, raw);
            labels[g] = GetChannelLabel(channel);
        }
        Group(c, t.type, labels[0].c_str(), labels[1].c_str(), labels[2].c_str(), labels[3].c_str());
        RosetteGroupTable only = table;  // the groups before were computed with their own files
        for (int before = 0; before < c; ++before) only.YBHType[before] = kRosetteUndefined;
        ASSERT_EQ(ComputeRosetteFiles(only, dir.Path(), "P", S, sampling), RosetteRunResult::kDone) << t.type;

        for (int s = 0; s < S; ++s) {
            const double ex = t.ex * scales[s], ey = t.ey * scales[s], gxy = t.gxy * scales[s];
            const double centre = (ex + ey) / 2, radius = std::hypot((ex - ey) / 2, gxy / 2);
            // A two-gauge rosette keeps its gauges' order, the others give the
            // larger principal strain first.
            const bool twoGauge = t.angles.size() == 2;
            const double e1 = twoGauge ? ex : centre + radius, e2 = twoGauge ? ey : centre - radius;
            const double s1 = k * E / (1 - mu * mu) * (e1 + mu * e2);
            const double s2 = k * E / (1 - mu * mu) * (e2 + mu * e1);
            const double psi = gxy == 0.0 ? 0.0 : 0.5 * std::atan(gxy / (ex - ey)) * 180.0 / M_PI;
            const double want[6] = {e1, e2, s1, s2, (s1 - s2) / 2, psi};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(DataFileValues<float>(Result(c, i))[size_t(s)], want[i], 1e-3 * std::max(1.0, std::fabs(want[i])))
                    << t.type << " sample " << s << " result " << i;
        }
    }
}

// A group that can't be computed: the message names it, the groups before
// get their results, its own earlier results stay byte for byte, the groups
// after are left, and nothing pending is left behind.
struct BadGroupCase {
    const char* name;
    const char* type;
    const char* gauges[4];
    bool missingFile;  // else a setting error
};

class RosetteBadGroupTest : public RosetteFilesTest, public ::testing::WithParamInterface<BadGroupCase> {};

TEST_P(RosetteBadGroupTest, KeepsTheGroupsEarlierResults) {
    SetChannelList({0, 1, 2, 3, 4, 5});  // CH007 and CH008 are not the project's
    for (int c = 0; c < 5; ++c) WriteTimFile(Tim(c), c, std::vector<int16_t>(100, int16_t(c + 1)));
    WriteTimFile(Tim(6), 6, std::vector<int16_t>(100, 9));
    Group(0, "两片直角", "CH001", "CH002");
    const BadGroupCase& p = GetParam();
    Group(1, p.type, p.gauges[0], p.gauges[1], p.gauges[2], p.gauges[3]);
    Group(2, "两片直角", "CH003", "CH004");
    WriteOldResults(1);
    const std::vector<std::string> before = ResultBytes(1);

    EXPECT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", 100, sampling),
              p.missingFile ? RosetteRunResult::kMissingFile : RosetteRunResult::kSettingError);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, p.missingFile ? "应变花2：数据文件" + Tim(5) + "不存在,无法打开"
                                                   : std::string("应变花2：设置错误，请重新设置"));
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(GetFileSize(Result(0, 0)), 2048 + 4 * 100);
    EXPECT_EQ(ResultBytes(1), before);
    EXPECT_FALSE(FileExists(Result(2, 0)));
    EXPECT_TRUE(HiddenFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RosetteBadGroupTest,
    ::testing::Values(BadGroupCase{"EmptyGauge3", "三片直角", {"CH001", "CH002", "", ""}, false},
                      BadGroupCase{"SameGauges1And2", "三片直角", {"CH001", "CH001", "CH003", ""}, false},
                      BadGroupCase{"UmbrellaGauge4Repeats1", "伞    形", {"CH001", "CH002", "CH003", "CH001"}, false},
                      BadGroupCase{"LabelOutsideTheChannels", "两片直角", {"CH001", "CH200", "", ""}, false},
                      // Recorded, but not a channel of this project.
                      BadGroupCase{"GaugeNotInTheProject", "两片直角", {"CH001", "CH007", "", ""}, false},
                      BadGroupCase{"UnknownType", "三角", {"CH001", "CH002", "CH003", "CH004"}, false},
                      // Gauges 1 to 3 are there, gauge 4's file is not.
                      BadGroupCase{"MissingGauge4File", "扇    形", {"CH001", "CH002", "CH003", "CH006"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Gauge 1's Poisson ratio (an old parameter file may hold any) must lie in
// [0, 0.5): outside it the group is refused, never filled with infinities.
TEST_F(RosetteFilesTest, PoissonRatioOfGauge1OutsideItsRangeIsRefused) {
    for (int c = 0; c < 3; ++c) WriteTimFile(Tim(c), c, std::vector<int16_t>(50, int16_t(10 * (c + 1))));
    Group(0, "三片直角", "CH001", "CH002", "CH003");
    struct Case {
        float mu;
        const char* shown;  // empty: accepted
    } cases[] = {{0.5f, "0.500"}, {1.0f, "1.000"}, {0.6f, "0.600"}, {-0.1f, "-0.100"},
                 {std::nanf(""), "nan"}, {0.0f, ""}, {0.499f, ""}};
    for (const Case& c : cases) {
        WriteOldResults(0);
        const std::vector<std::string> before = ResultBytes(0);
        sink.boxes.clear();
        g_ChannelTable[0].poissonRatio = c.mu;
        g_ChannelTable[1].poissonRatio = 0.3f;  // only gauge 1's counts
        const RosetteRunResult r = ComputeRosetteFiles(table, dir.Path(), "P", 50, sampling);
        if (*c.shown == '\0') {
            EXPECT_EQ(r, RosetteRunResult::kDone) << c.mu;
            EXPECT_TRUE(sink.boxes.empty()) << c.mu;
            for (int i = 0; i < 6; ++i) {
                const std::vector<float> v = DataFileValues<float>(Result(0, i));
                ASSERT_EQ(v.size(), 50u);
                for (float x : v) ASSERT_TRUE(std::isfinite(x)) << c.mu << " " << i;
            }
        } else {
            EXPECT_EQ(r, RosetteRunResult::kSettingError) << c.mu;
            ASSERT_EQ(sink.boxes.size(), 1u) << c.mu;
            EXPECT_EQ(sink.boxes[0].text,
                      std::string("应变花1：通道CH001的泊松比") + c.shown + "不可用，泊松比必须大于等于0且小于0.5");
            EXPECT_EQ(ResultBytes(0), before) << c.mu;
        }
    }
}

// Every stress is E times a strain term: gauge 1's elastic modulus must be
// a positive number, or the group is refused before any result is written
// (the old results stay) and the message names the channel and the value.
TEST_F(RosetteFilesTest, ElasticModulusOfGauge1ThatIsNoPositiveNumberIsRefused) {
    for (int c = 0; c < 3; ++c) WriteTimFile(Tim(c), c, std::vector<int16_t>(50, int16_t(10 * (c + 1))));
    Group(0, "三片直角", "CH001", "CH002", "CH003");
    struct Case {
        float modulus;
        const char* shown;  // empty: accepted
    } cases[] = {{0.0f, "0"},
                 {-2.1e5f, "-210000"},
                 {std::numeric_limits<float>::infinity(), "inf"},
                 {-std::numeric_limits<float>::infinity(), "-inf"},
                 {std::nanf(""), "nan"},
                 {2.1e5f, ""},
                 {1e-6f, ""}};
    for (const Case& c : cases) {
        WriteOldResults(0);
        const std::vector<std::string> before = ResultBytes(0);
        sink.boxes.clear();
        g_ChannelTable[0].poissonRatio = 0.3f;
        g_ChannelTable[0].elasticModulus = c.modulus;
        g_ChannelTable[1].elasticModulus = 2.1e5f;  // only gauge 1's counts
        const RosetteRunResult r = ComputeRosetteFiles(table, dir.Path(), "P", 50, sampling);
        if (*c.shown == '\0') {
            EXPECT_EQ(r, RosetteRunResult::kDone) << c.modulus;
            EXPECT_TRUE(sink.boxes.empty()) << c.modulus;
            for (int i = 0; i < 6; ++i) {
                const std::vector<float> v = DataFileValues<float>(Result(0, i));
                ASSERT_EQ(v.size(), 50u);
                for (float x : v) ASSERT_TRUE(std::isfinite(x)) << c.modulus << " " << i;
            }
        } else {
            EXPECT_EQ(r, RosetteRunResult::kSettingError) << c.modulus;
            ASSERT_EQ(sink.boxes.size(), 1u) << c.modulus;
            EXPECT_EQ(sink.boxes[0].text,
                      std::string("应变花1：通道CH001的弹性模量") + c.shown + "不可用，弹性模量必须大于0");
            EXPECT_EQ(ResultBytes(0), before) << c.modulus;
        }
    }
}

// A result that can't be written after others were: every old file stays.
TEST_F(RosetteFilesTest, AFailedWriteKeepsEveryOldResult) {
    WriteTimFile(Tim(0), 0, std::vector<int16_t>(30, 4));
    WriteTimFile(Tim(1), 1, std::vector<int16_t>(30, 2));
    Group(0, "两片直角", "CH001", "CH002");
    WriteOldResults(0);
    const std::vector<std::string> before = ResultBytes(0);
    // A folder where the third result's pending file would go.
    ASSERT_TRUE(MakeDirs(JoinPath(dir.Path(), ".Pybh1.str3.new")));
    EXPECT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", 30, sampling), RosetteRunResult::kFileError);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "应变花1：数据文件" + Result(0, 2) + "写入失败");
    EXPECT_EQ(ResultBytes(0), before);
    EXPECT_TRUE(HiddenFiles().empty());
}

TEST_F(RosetteFilesTest, MissingGaugeFileIsNamed) {
    WriteTimFile(Tim(0), 0, std::vector<int16_t>(10, 1));
    Group(0, "两片直角", "CH001", "CH002");
    EXPECT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", 10, sampling), RosetteRunResult::kMissingFile);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "应变花1：数据文件" + Tim(1) + "不存在,无法打开");
    // No earlier results: none are made.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(FileExists(Result(0, i))) << i;
    EXPECT_TRUE(HiddenFiles().empty());
}

TEST_F(RosetteFilesTest, ShortGaugeFileReadsZerosNotTheBlockBefore) {
    WriteTimFile(Tim(0), 0, std::vector<int16_t>(1100, 7));
    WriteTimFile(Tim(1), 1, std::vector<int16_t>(1100, 3));
    Group(0, "两片直角", "CH001", "CH002");
    // The project says 1500 samples; the files hold 1100.
    ASSERT_EQ(ComputeRosetteFiles(table, dir.Path(), "P", 1500, sampling), RosetteRunResult::kDone);
    const std::vector<float> e1 = DataFileValues<float>(Result(0, 0));
    ASSERT_EQ(e1.size(), 1500u);
    EXPECT_EQ(e1[1099], 7.0f);
    EXPECT_EQ(e1[1100], 0.0f);
    EXPECT_EQ(e1[1499], 0.0f);
}

class FakeRosetteHost : public CRosetteComputeHost {
public:
    bool ActiveViewHasData() const override { return hasData; }
    std::string ActiveViewResultText() const override { return "τ_Max"; }
    void SetRosetteResultText(const std::string& text) override { resultText = text; }
    const RosetteGroupTable& RosetteTable() const override { return *table; }
    std::string ProjectDir() const override { return dir; }
    std::string ProjectName() const override { return "P"; }
    int TotalDataCount() const override { return 20; }
    DataFileSampling SamplingValues() const override { return {}; }
    void RefreshGraphViews() override { ++refreshes; }

    bool hasData = true;
    const RosetteGroupTable* table = nullptr;
    std::string dir;
    std::string resultText;
    int refreshes = 0;
};

TEST_F(RosetteFilesTest, CommandNeedsDataAndRefreshesAfterNewResults) {
    WriteTimFile(Tim(0), 0, std::vector<int16_t>(20, 5));
    WriteTimFile(Tim(1), 1, std::vector<int16_t>(20, 5));
    Group(0, "两片直角", "CH001", "CH002");
    FakeRosetteHost host;
    host.table = &table;
    host.dir = dir.Path();

    host.hasData = false;
    EXPECT_EQ(RunRosetteComputation(host), RosetteRunResult::kNoData);
    EXPECT_FALSE(FileExists(Result(0, 0)));
    EXPECT_EQ(host.resultText, "");

    host.hasData = true;
    EXPECT_EQ(RunRosetteComputation(host), RosetteRunResult::kDone);
    EXPECT_EQ(host.resultText, "τ_Max");
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(GetFileSize(Result(0, 4)), 2048 + 4 * 20);

    table.Str2[0] = "CH001";
    EXPECT_EQ(RunRosetteComputation(host), RosetteRunResult::kSettingError);
    EXPECT_EQ(host.refreshes, 1);

    // A later group fails after the first got new results: they are shown.
    table.Str2[0] = "CH002";
    Group(1, "两片直角", "CH001", "CH001");
    EXPECT_EQ(RunRosetteComputation(host), RosetteRunResult::kSettingError);
    EXPECT_EQ(host.refreshes, 2);
}

// ---- Settings dialog model -------------------------------------------------

class RosetteSetModelTest : public ::testing::Test {
protected:
    int channels[16];
    RosetteGroupTable table;
    CRosetteSetModel model;
    void SetUp() override {
        for (int k = 0; k < 16; ++k) channels[k] = 2 * k;  // CH001, CH003, ...
    }
};

TEST_F(RosetteSetModelTest, OneGroupRowPerTwoChannels) {
    model.Init(table, channels, 16);
    EXPECT_EQ(model.GroupCount(), 8);
    EXPECT_EQ(model.RowCount(), 9);
    model.Init(table, channels, 1);
    EXPECT_EQ(model.GroupCount(), 0);
    model.Init(table, channels, 5);
    EXPECT_EQ(model.GroupCount(), 2);
}

TEST_F(RosetteSetModelTest, RowsWithoutDefinedGroupsStartUndefinedAndGrey) {
    table.YBHType[0] = "三片直角";
    table.Str1[0] = "CH001";
    table.RealYBHCount = 0;  // the table's groups are not taken
    model.Init(table, channels, 4);
    EXPECT_EQ(model.Cell(0, 1), "^应变花类型 ");
    EXPECT_EQ(model.Cell(1, 0), "1");
    EXPECT_EQ(model.Cell(2, 0), "2");
    EXPECT_EQ(model.Cell(1, 1), "未 定 义");
    EXPECT_EQ(model.Cell(1, 2), "");
    for (int c = 2; c < 6; ++c) EXPECT_TRUE(model.IsGrey(1, c)) << c;
    EXPECT_FALSE(model.IsGrey(1, 1));
}

TEST_F(RosetteSetModelTest, DefinedGroupsComeFromTheTableWithTheirUnusedCellsGrey) {
    const char* types[] = {"两片直角", "三片直角", "等    角", "伞    形"};
    for (int i = 0; i < 4; ++i) {
        table.YBHType[i] = types[i];
        table.Str1[i] = "CH001";
        table.Str2[i] = "CH003";
    }
    table.Str4[0] = "CH009";  // kept as read, only greyed
    table.RealYBHCount = 4;
    table.YBHCount = 4;
    model.Init(table, channels, 8);
    const bool grey[4][4] = {{false, false, true, true},
                             {false, false, false, true},
                             {false, false, false, true},
                             {false, false, false, false}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(model.IsGrey(r + 1, c + 2), grey[r][c]) << r << " " << c;
    EXPECT_EQ(model.Cell(1, 5), "CH009");
    EXPECT_EQ(model.Cell(2, 1), "三片直角");
}

TEST_F(RosetteSetModelTest, ClicksOfferTypesOrTheProjectsChannels) {
    table.YBHType[0] = "三片直角";
    table.RealYBHCount = 1;
    model.Init(table, channels, 4);
    EXPECT_EQ(model.Click(0, 3).action, CRosetteSetModel::ListRequest::kHide);
    EXPECT_EQ(model.Click(1, 0).action, CRosetteSetModel::ListRequest::kNothing);

    const auto types = model.Click(1, 1);
    ASSERT_EQ(types.action, CRosetteSetModel::ListRequest::kShow);
    EXPECT_EQ(types.items, (std::vector<std::string>{"未 定 义", "两片直角", "三片直角", "等    角",
                                                    "扇    形", "伞    形"}));
    EXPECT_EQ(types.selected, 0);

    const auto gauges = model.Click(1, 4);
    ASSERT_EQ(gauges.action, CRosetteSetModel::ListRequest::kShow);
    EXPECT_EQ(gauges.items, (std::vector<std::string>{"CH001", "CH003", "CH005", "CH007"}));
    // Column 5 of a three-gauge row, and any gauge of an undefined row.
    EXPECT_EQ(model.Click(1, 5).action, CRosetteSetModel::ListRequest::kNothing);
    EXPECT_EQ(model.Click(2, 2).action, CRosetteSetModel::ListRequest::kNothing);
    EXPECT_EQ(model.Click(3, 1).action, CRosetteSetModel::ListRequest::kNothing);  // past the rows
}

TEST_F(RosetteSetModelTest, ChoosingATypeEmptiesTheGaugesItDoesNotUse) {
    table.YBHType[0] = "伞    形";
    table.Str1[0] = "CH001";
    table.Str2[0] = "CH003";
    table.Str3[0] = "CH005";
    table.Str4[0] = "CH007";
    table.RealYBHCount = 1;
    model.Init(table, channels, 4);
    model.Choose(1, 1, "两片直角");
    EXPECT_EQ(model.Cell(1, 1), "两片直角");
    EXPECT_EQ(model.Cell(1, 2), "CH001");
    EXPECT_EQ(model.Cell(1, 3), "CH003");
    EXPECT_EQ(model.Cell(1, 4), "");
    EXPECT_EQ(model.Cell(1, 5), "");
    EXPECT_FALSE(model.IsGrey(1, 3));
    EXPECT_TRUE(model.IsGrey(1, 4));
    EXPECT_TRUE(model.IsGrey(1, 5));
    // A cell the type does not use takes no label.
    model.Choose(1, 4, "CH005");
    EXPECT_EQ(model.Cell(1, 4), "");
    model.Choose(1, 1, "扇    形");
    EXPECT_FALSE(model.IsGrey(1, 5));
    model.Choose(1, 5, "CH007");
    EXPECT_EQ(model.Cell(1, 5), "CH007");
}

TEST_F(RosetteSetModelTest, ApplyWritesRowsAndCounts) {
    model.Init(table, channels, 6);
    model.Choose(1, 1, "两片直角");
    model.Choose(1, 2, "CH001");
    model.Choose(1, 3, "CH003");
    model.Choose(3, 1, "等    角");
    table.YBHType[5] = "三片直角";  // beyond the rows: left alone
    model.Apply(table);
    EXPECT_EQ(table.YBHCount, 3);
    EXPECT_EQ(table.RealYBHCount, 2);
    EXPECT_EQ(table.YBHType[0], "两片直角");
    EXPECT_EQ(table.Str2[0], "CH003");
    EXPECT_EQ(table.YBHType[1], "未 定 义");
    EXPECT_EQ(table.YBHType[2], "等    角");
    EXPECT_EQ(table.YBHType[5], "三片直角");
}

}  // namespace
