// Every PLC definition file of the sample tree loads on both ports, and the lowest address
// of every register type is found, validated, keyed and formatted back consistently.
#include "editor/BlockCellEditBase.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The lowest address of register i as the engineer would type it.
std::string LowestAddress(const CPlcRegisterTables& t, int port, int i) {
    const StringArray& prefix = port == 1 ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix;
    const StringArray& kind = port == 1 ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind;
    const StringArray& min = port == 1 ? t.g_arrPlc1RegMin : t.g_arrPlc2RegMin;
    const StringArray& cmin = port == 1 ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin;
    const StringArray& smin = port == 1 ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin;
    std::string text = prefix[i] + min[i];
    if (!CPlcRegisterTables::IsMarker(cmin[i])) {
        int k = platform::Atoi(kind[i]);
        text += (CPlcRegisterTables::IsMarker(smin[i]) && (k == 0 || k == 2) ? "/" : ":") + cmin[i];
    }
    if (!CPlcRegisterTables::IsMarker(smin[i])) text += "/" + smin[i];
    return text;
}

TEST(SampleTree, EveryPlcFileLoadsAndItsAddressesRoundTrip) {
    testsupport::SampleTree tree;
    CPlcRegisterTables& t = g_PlcRegisterTables;
    const int products = deffiles::ReadProductCount();
    ASSERT_GE(products, 5);
    std::set<std::string> kindsSeen, radixSeen, markersSeen;
    int filesLoaded = 0;
    // The registers of a tag PLC are the project's tags: one of each type.
    struct TagsGo {
        ~TagsGo() { g_EipTagTable = CEipTagTable(); }
    } tagsGo;
    const std::string letters = "SIDBARTCL";
    for (size_t i = 0; i < letters.size(); ++i) {
        g_EipTagTable.g_arrTagName.push_back("Tag" + std::to_string(i + 1));
        g_EipTagTable.g_arrTagCode.push_back(letters.substr(i, 1) + "00000" + CPlcRegisterTables::FitStringToWidth(std::to_string(i + 1), 3));
    }
    for (int n = 1; n <= products; ++n) {
        const std::string product = deffiles::ReadProductName(n);
        ASSERT_TRUE(platform::DirectoryExists(deffiles::ProductFolder(product))) << product;
        for (int port = 1; port <= 2; ++port) {
            for (const auto& entry : deffiles::ReadProtocols(product, port)) {
                const std::string file = deffiles::PlcDefinitionFile(product, entry.plcNo);
                ASSERT_TRUE(platform::FileExists(file)) << product << " " << entry.name;
                const int models = deffiles::ReadInt(file, "Plc Info", "Plc Model count");
                ASSERT_GE(models, 1) << file;
                for (int m = 1; m <= models; ++m) {
                    SCOPED_TRACE(file + " model " + std::to_string(m));
                    const std::string section = deffiles::ReadText(file, "Plc Info", deffiles::NumberedKey("Plc", m), "");
                    t.ResetProject();
                    t.g_strPlc1Inf = t.g_strPlc2Inf = file;
                    t.g_strPlc1Section = t.g_strPlc2Section = section;
                    t.LoadPlcFileCom1();
                    t.LoadPlcFileCom2();
                    ++filesLoaded;
                    ASSERT_GT(t.RegisterCount(1), 0);
                    ASSERT_EQ(t.RegisterCount(1), t.RegisterCount(2));
                    EXPECT_NE(t.g_strPLC1Name, "Corrupt PLC file");
                    EXPECT_GT(t.g_nPlc1NoOfWord, 0);
                    for (int p = 1; p <= 2; ++p) {
                        for (int i = 0; i < t.RegisterCount(p); ++i) {
                            const std::string text = LowestAddress(t, p, i);
                            SCOPED_TRACE(text);
                            const int found = t.FindRegisterByPrefix(text, p);
                            ASSERT_GE(found, 0);
                            const StringArray& prefix = p == 1 ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix;
                            EXPECT_EQ(prefix[found], prefix[i]);
                            EXPECT_EQ(p == 1 ? t.ValidateAddressCom1(text, found)
                                             : t.ValidateAddressCom2(text, found), 0);
                            const std::string key = p == 1 ? t.ParseAddressCom1(text) : t.ParseAddressCom2(text);
                            EXPECT_GE(key.size(), 9u);  // longer only where the widths add up past 9
                            // The register the key names is found again from the key.
                            EXPECT_GE(t.GetRegisterIndexForPort(key, t.IsCoilAddress(text, p), p), 0);
                            kindsSeen.insert((p == 1 ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind)[i]);
                            radixSeen.insert((p == 1 ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[i]);
                            markersSeen.insert((p == 1 ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i]);
                            markersSeen.insert((p == 1 ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i]);
                        }
                    }
                }
            }
        }
    }
    t.ResetProject();
    EXPECT_GT(filesLoaded, 10);
    // The tree shows every register kind, number system and marker the system knows.
    for (const char* k : {"0", "1", "2", "3", "4"}) EXPECT_TRUE(kindsSeen.count(k)) << "kind " << k;
    for (const char* r : {"0", "1", "2", "5"}) EXPECT_TRUE(radixSeen.count(r)) << "radix " << r;
    for (const char* m : {"**", "A*", "P*"}) EXPECT_TRUE(markersSeen.count(m)) << "marker " << m;
}

std::string WithoutLeadingZeros(const std::string& s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
}

bool IsDigitOf(char c, int code) {
    if (code == 2) return c >= '0' && c <= '7';
    if (code == 1 || code == 5) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    return c >= '0' && c <= '9';
}

// Register r's form, read from the key the unit gets (its nine characters): the prefix,
// each number part at the width of its lower limit (the last one may be wider, ended by
// the marks and the fill), each mark in its place, nothing but '*' after. The number parts,
// or false when the key does not read so.
bool ReadKeyAs(const CPlcRegisterTables& t, int port, int r, std::string key, std::string parts[3]) {
    const size_t i = size_t(r);
    const bool one = port == 1;
    const std::string& prefix = (one ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[i];
    const std::string fields[3] = {(one ? t.g_arrPlc1RegMin : t.g_arrPlc2RegMin)[i],
                                   (one ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i],
                                   (one ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i]};
    int code = platform::Atoi((one ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[i]);
    key = key.substr(0, 9) + std::string(8, '*');  // what the unit holds, and the fill after it
    if (key.compare(0, prefix.size(), prefix) != 0) return false;
    size_t pos = prefix.size();
    int lastNumber = 0;
    for (int k = 0; k < 3; ++k)
        if (k == 0 || !CPlcRegisterTables::IsMarker(fields[k])) lastNumber = k;
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && CPlcRegisterTables::IsMarker(fields[k])) {
            if (key.compare(pos, 2, fields[k]) != 0) return false;
            parts[k] = fields[k];
            pos += 2;
            continue;
        }
        size_t end = pos + fields[k].size();
        if (k == lastNumber)
            while (end < key.size() && IsDigitOf(key[end], code)) ++end;
        parts[k] = key.substr(pos, end - pos);
        for (char c : parts[k])
            if (!IsDigitOf(c, code)) return false;
        pos = end;
    }
    return key.find_first_not_of('*', pos) == std::string::npos;
}

// The number parts a text holds as register r's form: the parts after its prefix, at the
// ':' and '/' marks (a lone '/' in the ':' place), one suffix letter of its register cut.
void TypedParts(const CPlcRegisterTables& t, int port, int r, std::string text, std::string parts[3]) {
    const size_t i = size_t(r);
    const bool one = port == 1;
    text = text.substr((one ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[i].size());
    const std::string f7 = (one ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i];
    const std::string f9 = (one ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i];
    if (!text.empty() && (text.back() == 'A' || text.back() == 'P') &&
        (f7 == std::string(1, text.back()) + "*" || f9 == std::string(1, text.back()) + "*"))
        text.pop_back();
    size_t c = text.find(':'), s = text.find('/');
    if (c == std::string::npos) std::swap(c, s);
    parts[0] = text.substr(0, c);
    parts[1] = c == std::string::npos ? "" : text.substr(c + 1, s == std::string::npos ? std::string::npos : s - c - 1);
    parts[2] = s == std::string::npos ? "" : text.substr(s + 1);
    if (CPlcRegisterTables::IsMarker(f7)) parts[1] = f7;
    if (CPlcRegisterTables::IsMarker(f9)) parts[2] = f9;
}

// Every text a cell takes reads as one register's form: its key, read back by that form,
// names the same register and the same numbers, and the register's own formatting of the
// key gives the text the cell stores. The texts are made of the prefixes, digits, letters
// and marks of every PLC definition of the sample tree, and of each register's lowest
// address with such characters after it.
TEST(SampleTree, EveryAddressACellTakesIsSentAndShownAsTyped) {
    testsupport::SampleTree tree;
    CPlcRegisterTables& t = g_PlcRegisterTables;
    const std::vector<std::string> tokens = {"0", "1", "8", "F", "A", "P", ":", "/", "_"};
    std::set<std::string> seen;  // file text, model and port
    size_t taken = 0, tried = 0, takenTags = 0;
    std::set<std::string> takenWithLetter;
    for (int n = 1; n <= deffiles::ReadProductCount(); ++n) {
        const std::string product = deffiles::ReadProductName(n);
        for (int port = 1; port <= 2; ++port) {
            for (const auto& entry : deffiles::ReadProtocols(product, port)) {
                const std::string file = deffiles::PlcDefinitionFile(product, entry.plcNo);
                const int models = deffiles::ReadInt(file, "Plc Info", "Plc Model count");
                for (int m = 1; m <= models; ++m) {
                    const bool can = port == 2 && deffiles::IsCanDriver(product, entry.plcNo);
                    std::string bytes, error;
                    ASSERT_TRUE(platform::ReadFileSafely(file, platform::kProfileFileCap, bytes, error)) << error;
                    if (!seen.insert(bytes + std::to_string(m * 4 + port * 2 + can)).second) continue;
                    SCOPED_TRACE(file + " model " + std::to_string(m) + " port " + std::to_string(port));
                    const std::string section = deffiles::ReadText(file, "Plc Info", deffiles::NumberedKey("Plc", m), "");
                    t.ResetProject();
                    // A PLC that keeps a tag table takes its registers from the project's
                    // tags: the project holds the tags the sample tree's file lists.
                    g_EipTagTable = CEipTagTable();
                    for (int k = 1; k <= deffiles::ReadInt(file, section, "RegisterCount"); ++k) {
                        const std::vector<std::string> f =
                            platform::Split(deffiles::ReadText(file, section, deffiles::NumberedKey("Register", k), ""), ',');
                        if (f.size() < 5) continue;
                        g_EipTagTable.g_arrTagName.push_back(platform::Trim(f[0]));
                        g_EipTagTable.g_arrTagCode.push_back(platform::Trim(f[3]) + platform::Trim(f[4]));
                    }
                    (port == 1 ? t.g_strPlc1Inf : t.g_strPlc2Inf) = file;
                    (port == 1 ? t.g_strPlc1Section : t.g_strPlc2Section) = section;
                    port == 1 ? t.LoadPlcFileCom1() : t.LoadPlcFileCom2();
                    g_bCom2IsCAN = can ? 1 : 0;
                    const StringArray& prefixes = port == 1 ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix;
                    std::set<std::string> texts;
                    for (int i = 0; i < t.RegisterCount(port); ++i) {
                        const std::string lowest = LowestAddress(t, port, i);
                        const size_t p = prefixes[size_t(i)].size();
                        texts.insert(lowest);
                        for (const std::string& a : tokens) {
                            texts.insert(lowest + a);
                            texts.insert(lowest.substr(0, p) + a + lowest.substr(p));  // a wider number
                            for (const std::string& b : tokens) texts.insert(lowest + a + b);
                        }
                    }
                    for (const std::string& prefix : std::set<std::string>(prefixes.begin(), prefixes.end())) {
                        std::vector<std::string> level = {prefix};
                        for (int length = 1; length <= 4; ++length) {
                            std::vector<std::string> next;
                            for (const std::string& text : level)
                                for (const std::string& token : tokens) next.push_back(text + token);
                            texts.insert(next.begin(), next.end());
                            level = std::move(next);
                        }
                    }
                    for (const std::string& text : texts) {
                        ++tried;
                        if (t.CheckBlockAddress(text, port, true) != CPlcRegisterTables::kAddressTaken) continue;
                        SCOPED_TRACE(text);
                        ++taken;
                        if (t.HoldsProjectTags(port)) ++takenTags;
                        const size_t underscore = text.find('_');
                        const std::string word = text.substr(0, underscore);
                        if (word.back() == 'A' || word.back() == 'P') takenWithLetter.insert(word);
                        // The older cell takes the same word address.
                        EXPECT_EQ(t.CheckBlockAddress(word, port, false), CPlcRegisterTables::kAddressTaken);
                        const int r = t.FindRegisterByPrefix(word, port);
                        ASSERT_GE(r, 0);
                        const std::string key = port == 1 ? t.ParseAddressCom1(word) : t.ParseAddressCom2(word);
                        std::string read[3], typed[3];
                        ASSERT_TRUE(ReadKeyAs(t, port, r, key, read)) << key;
                        TypedParts(t, port, r, word, typed);
                        for (int k = 0; k < 3; ++k) EXPECT_EQ(WithoutLeadingZeros(read[k]), WithoutLeadingZeros(typed[k])) << key;
                        // The cell stores the register's own formatting of what the unit gets.
                        const std::string stored = CBlockCellEditBase::CompleteAddress(word, port);
                        EXPECT_EQ(stored, prefixes[size_t(r)] + (port == 1 ? t.FormatAddressCom1(read[0], read[1], read[2], r)
                                                                           : t.FormatAddressCom2(read[0], read[1], read[2], r)));
                        // The stored text is the same register and key, and is taken again.
                        EXPECT_EQ(t.FindRegisterByPrefix(stored, port), r);
                        EXPECT_EQ(port == 1 ? t.ParseAddressCom1(stored) : t.ParseAddressCom2(stored), key);
                        EXPECT_EQ(t.CheckBlockAddress(stored, port, false), CPlcRegisterTables::kAddressTaken);
                    }
                }
            }
        }
    }
    g_bCom2IsCAN = 0;
    t.ResetProject();
    g_EipTagTable = CEipTagTable();
    EXPECT_GT(tried, 100000u);
    EXPECT_GT(taken, 1000u);
    // The Ethernet IP PLC's tags are among what is taken.
    EXPECT_GT(takenTags, 0u);
    // Timer and counter letters are among what is taken, once each.
    for (const char* text : {"T000A", "T000P", "C000A", "C000P", "T1A", "C1P"}) EXPECT_TRUE(takenWithLetter.count(text)) << text;
}

TEST(SampleTree, CoversEveryProductKind) {
    testsupport::SampleTree tree;
    std::set<unsigned> ids;
    bool older = false, newer = false, can = false;
    for (int n = 1; n <= deffiles::ReadProductCount(); ++n) {
        const std::string product = deffiles::ReadProductName(n);
        ids.insert(static_cast<unsigned>(platform::Atoi(deffiles::ReadProductValue("DeviceID", n))));
        (deffiles::IsNewGeneration(product) ? newer : older) = true;
        for (const auto& e : deffiles::ReadProtocols(product, 2))
            if (deffiles::IsCanDriver(product, e.plcNo)) can = true;
    }
    EXPECT_TRUE(older);
    EXPECT_TRUE(newer);
    EXPECT_TRUE(can);
    for (unsigned id : {84u, 94u}) EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
