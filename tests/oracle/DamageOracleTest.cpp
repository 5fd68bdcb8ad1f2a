// Damaged project files against what the unit would get. Each row makes a project through
// the main window, saves it, and then changes every byte of one of its files (the .prj or
// one of the two internal-database files): the byte XOR 0xFF, XOR 0x01, a blank, a zero,
// and the file cut at that length (the long fill of texts and block fields by samples,
// every byte of everything else). Each copy is opened in the program and must
//   - be named at the open (a message, or a question), or
//   - be refused by Download (a block check, a table row, the product files), or
//   - send what the screens show:
//       * the image Download would send, decoded record by record by the upload decoder,
//         is the project the screens show (blocks, both panes, every table and setting);
//       * every settings and table dialog, opened and left with OK as it opens, takes
//         what it shows and the project sent stays the same byte for byte (a dialog that
//         shows a sound value over a damaged one changes it; a dialog that refuses its own
//         value shows something the unit does not get).
// The test prints the three counts and fails on any copy sent other than shown, with the
// file, the byte, the damage and the first record that differs.
// QUORVEX_ORACLE_REPORT_ONLY=1 prints the same but lets such copies pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "ProjectFingerprint.h"
#include "ScreenSteps.h"
#include "app/DownloadDlg.h"
#include "app/TransferTasksDlg.h"
#include "compiler/CompileBlock.h"
#include "compiler/OlderUploadDecode.h"
#include "compiler/ProjectImage.h"
#include "compiler/TableRows.h"
#include "compiler/UploadDecode.h"
#include "editor/BlockExView.h"
#include "plc/DefinitionFiles.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "model/ProjectFileFormat.h"
#include "projectfiles/ProjectIdbOpen.h"
#include "tables/IdbPane.h"

namespace {

using testsupport::ScreenSteps;
using Make = std::function<void(ScreenSteps&)>;

// --- the projects

// (a) QVX-ENET, Modbus RTU Master / Modbus TCP Client: nodes 10, 15 and 20 with their IPs.
void EthernetNodes(ScreenSteps& f) { testsupport::EnetNodes({10, 15, 20})(f); }

// (b) QVX-300, Modbus RTU Master / J1939 Node: parameter groups of variable length with
// their PGN Lengths typed, and every row of both panes set by hand (Fail Values, types).
void CanLengthsAndFailValues(ScreenSteps& f) {
    testsupport::CanGroups(f);
    f.HandSetEveryRow();
    f.Save();
}

// (c) QVX-ENET, Modbus RTU Master / Ethernet IP: tags, blocks to them, the control word
// and the error bits on tags.
void TagsWithControlWord(ScreenSteps& f) { testsupport::TagProject(f); }

// (d) QVX-S7, Modbus RTU Master / DF1 Full Duplex: default registers, station 3 given 7 words.
void DefaultRegisterWords(ScreenSteps& f) { testsupport::S7Stations(f); }

// (e) QVX-S7: a recipe on each port (COM1 typed in the dialog, COM2 added to its table).
void RecipesOnBothPorts(ScreenSteps& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 1, "H0001", 2, "N007:000");
    f.Save("recipes.prj");
    f.Recipe("H0005", "1234");
    CRecipeTables& r = g_RecipeTables;
    ASSERT_EQ(r.g_arrRecipeAddr.size(), 1u);
    r.g_arrRecipeAddr.push_back("N007:003");
    r.g_abRecipePort[1] = 2;
    r.g_awRecipeValue[1] = 77;
    r.g_abRecipeCol1[1] = 2;  // the dialog's columns take 1 to 255
    r.g_abRecipeCol2[1] = 3;
    g_bProjectModified = 1;
    f.Save();
}

// (f) QVX-00, the older generation, Modbus RTU Master / DF1 Full Duplex: two blocks.
void OlderBlocks(ScreenSteps& f) {
    if (!dynamic_cast<CInputView2*>(f.frame->GetSplitter().GetPane(0, 0))) ASSERT_TRUE(f.Run(ID_BACK));
    f.Pick(0, "QVX-00");
    f.Pick(0, "Modbus RTU Master");
    f.Pick(1, "DF1 Full Duplex");
    ASSERT_TRUE(f.Run(ID_CONFIGURE_PROJECT));
    auto* list = dynamic_cast<CBlockExView*>(f.frame->GetSplitter().GetPane(0, 1));
    ASSERT_NE(list, nullptr);
    const char* const blocks[][5] = {{"8", "1", "H0001", "2", "N007:000"}, {"3", "4", "H0101", "5", "N009:010"}};
    for (int b = 0; b < 2; ++b) {
        if (b > 0) ASSERT_TRUE(f.Run(ID_ADD_NEW_BLOCK));
        list->SetCellText(b, kOlderColWords, blocks[b][0]);
        list->SetCellText(b, kOlderColSourcePlc, "Modbus RTU Master");
        list->SetCellText(b, kOlderColSourceId, blocks[b][1]);
        list->SetCellText(b, kOlderColSourceAddr, blocks[b][2]);
        list->SetCellText(b, kOlderColDestPlc, "DF1 Full Duplex");
        list->SetCellText(b, kOlderColDestId, blocks[b][3]);
        list->SetCellText(b, kOlderColDestAddr, blocks[b][4]);
        list->SetCellText(b, kOlderColRepeat, "5");
    }
    f.ui.AnswerFileDialog(f.Path("older.prj"));
    ASSERT_TRUE(f.Run(ID_FILE_SAVE_PROJECT));
}

struct Case {
    const char* name;
    Make make;
    const char* file;  // "" the .prj, else the suffix of the internal-database file
    bool older = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"EthernetNodesPrj", EthernetNodes, ""},
    {"EthernetNodesIdb1", EthernetNodes, "_IDB1.hex"},
    {"EthernetNodesIdb2", EthernetNodes, "_IDB2.hex"},
    {"CanLengthsPrj", CanLengthsAndFailValues, ""},
    {"CanLengthsIdb1", CanLengthsAndFailValues, "_IDB1.hex"},
    {"CanLengthsIdb2", CanLengthsAndFailValues, "_IDB2.hex"},
    {"TagsPrj", TagsWithControlWord, ""},
    {"TagsIdb1", TagsWithControlWord, "_IDB1.hex"},
    {"TagsIdb2", TagsWithControlWord, "_IDB2.hex"},
    {"DefaultRegistersPrj", DefaultRegisterWords, ""},
    {"DefaultRegistersIdb1", DefaultRegisterWords, "_IDB1.hex"},
    {"DefaultRegistersIdb2", DefaultRegisterWords, "_IDB2.hex"},
    {"RecipesPrj", RecipesOnBothPorts, ""},
    {"RecipesIdb1", RecipesOnBothPorts, "_IDB1.hex"},
    {"RecipesIdb2", RecipesOnBothPorts, "_IDB2.hex"},
    {"OlderPrj", OlderBlocks, "", true},
};

// --- what the unit gets, decoded

class SilentHost : public IUploadDecodeHost {
public:
    std::vector<std::string> said;
    int ShowMessage(const std::string& text, const std::string&, unsigned) override {
        said.push_back(text);
        return ui::IDOK;
    }
};

// The keys of the snapshot the unit does not get (file, texts) or that are the compile's
// own encodings of the model ("unit/"), and the settings the next derivation keeps.
bool ComparedKey(const std::string& key) {
    for (const char* skip : {"file/", "text/", "unit/", "stored/"})
        if (key.rfind(skip, 0) == 0) return false;
    return true;
}
std::vector<std::string> Fields(const std::string& value) {
    std::vector<std::string> out(1);
    for (char c : value) {
        if (c == '|') out.emplace_back();
        else out.back() += c;
    }
    return out;
}
std::string Joined(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
    return out;
}
// An address as the unit takes it: the register text of its port (the bit after '_' kept),
// blanks around it no part of it; "invalid(...)" for a text the port's registers do not
// read. A tag by its name, as the snapshot gives it.
std::string RegisterOf(const std::string& text, int port) {
    std::string t = text;
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    if (t.rfind("tag ", 0) == 0 || t.rfind("=", 0) == 0 || t.rfind("invalid(", 0) == 0) return t;
    const size_t bit = t.find('_');
    const std::string word = t.substr(0, bit);
    const std::string suffix = bit == std::string::npos ? std::string() : "_" + std::to_string(std::atoi(t.c_str() + bit + 1));
    const CPlcRegisterTables& r = g_PlcRegisterTables;
    std::string key = word.empty() ? std::string() : (port == 1 ? r.ParseAddressCom1(word) : r.ParseAddressCom2(word)).substr(0, 9);
    if (key.empty() || key.find_first_not_of('*') == std::string::npos) return "invalid(" + t + ")";
    key.append(9 - key.size(), '*');
    return "=" + key + suffix;
}
// A register text as the unit gets it ("=" and the nine bytes, a tag by its name), the bit
// number after it when it names one.
std::string SentRegister(const std::string& key, int port, int bit = 255) {
    const std::string suffix = bit <= 15 ? "_" + std::to_string(bit) : std::string();
    if (g_PlcRegisterTables.HoldsProjectTags(port)) return "tag " + testsupport::TagNameOfCode(key) + suffix;
    if (key.find_first_not_of('*') == std::string::npos || key.find('\0') != std::string::npos)
        return "invalid(" + key + ")";
    return "=" + key + suffix;
}
int PortOfPlc(const std::string& name) {
    std::string t = name;
    t.erase(t.find_last_not_of(' ') + 1);
    return t == g_PlcRegisterTables.g_strPLC1Name ? 1 : 2;
}
// The snapshot as the unit can hold it: addresses as register texts, the address of a
// control word or error bit that is off left out (the unit gets none), block comments
// left out (the unit gets none).
testsupport::ProjectSnapshot Compared(const testsupport::ProjectSnapshot& all) {
    testsupport::ProjectSnapshot out;
    for (const auto& [k, v] : all) {
        if (!ComparedKey(k)) continue;
        std::vector<std::string> f = Fields(v);
        if (k == "setting/control word" && f.size() >= 3 && !f[2].empty()) {
            // The side and the switch written together: a switch other than 1 is off.
            const int port = f[2][0] == '0' ? 1 : 2;
            const bool on = f[2].size() == 2 && f[2][1] == '1';
            f[0] = on ? RegisterOf(f[0], port) : "";
            f[1] = on ? RegisterOf(f[1], port) : "";
        } else if (k.rfind("setting/error bit ", 0) == 0 && f.size() >= 2) {
            f[0] = f[1].rfind("1,", 0) == 0 ? RegisterOf(f[0], k.back() == '1' ? 1 : 2) : "";
        } else if (k.rfind("block/", 0) == 0 && k.find("/unit") == std::string::npos && f.size() >= 10) {
            for (size_t i : {0, 2, 5, 7, 8})  // numbers as a person reads them: "07" is 7
                if (!f[i].empty() && f[i].find_first_not_of("0123456789") == std::string::npos)
                    f[i] = std::to_string(std::atoi(f[i].c_str()));
            f[3] = RegisterOf(f[3], PortOfPlc(f[1]));
            f[6] = RegisterOf(f[6], PortOfPlc(f[4]));
            f.erase(f.begin() + 9);
        } else if (k.rfind("older block/", 0) == 0 && f.size() >= 9) {
            for (std::string& cell : f) {  // as a person reads the cells: blanks around them aside
                cell.erase(0, cell.find_first_not_of(' '));
                cell.erase(cell.find_last_not_of(' ') + 1);
            }
            f[3] = RegisterOf(f[3], PortOfPlc(f[1]));
            f[6] = RegisterOf(f[6], PortOfPlc(f[4]));
            f.erase(f.begin() + 8);
        } else if (k.rfind("recipe/", 0) == 0 && f.size() >= 3) {
            f[0] = f[0] == "1" ? "Com1" : "Com2";  // the recipe dialog's port column
            f[1] = RegisterOf(f[1], f[0] == "Com1" ? 1 : 2);
            f.erase(f.begin() + 2);
        } else if (k.rfind("registers", 0) == 0 && !f.empty()) {
            f[0] = RegisterOf(f[0], k[9] == '1' ? 1 : 2);
        }
        if (k.rfind("node/", 0) == 0 || k.rfind("registers", 0) == 0) {
            // A node and a station by their number.
            const size_t slash = k.find('/') + 1;
            out[k.substr(0, slash) + std::to_string(std::atoi(k.c_str() + slash))] = Joined(f);
            continue;
        } else if (k == "setting/features" && f[0].size() >= 4) {
            // The unit holds one recipe block for both ports: it tells neither port's switch.
            f[0][2] = f[0][3] = f[0][2] == '1' || f[0][3] == '1' ? '1' : '0';
        } else if (k.rfind("idb", 0) == 0 && k.size() > 5) {
            // A row by its node's number and its register as the unit takes them.
            const size_t slash = k.find('/', 5);
            const int port = k[3] - '0';
            out[k.substr(0, 5) + std::to_string(std::atoi(k.c_str() + 5)) + '/' +
                RegisterOf(slash == std::string::npos ? "" : k.substr(slash + 1), port)] = v;
            continue;
        }
        out[k] = Joined(f);
    }
    return out;
}

// The identities a unit holding the project's drivers reports.
std::array<uint8_t, 5> Identities() {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    return {uint8_t(std::atoi(t.g_strPLC1Id.c_str())), uint8_t(std::atoi(t.g_strPlc1ModelNo.c_str())),
            uint8_t(std::atoi(t.g_strPLC2Id.c_str())), uint8_t(std::atoi(t.g_strPlc2ModelNo.c_str())), 0};
}

void PutSentRegisters(testsupport::ProjectSnapshot& m, const std::string& image, bool older, std::string& trouble);

// The project a unit holding this image gives back, as a snapshot: the newer download's
// image (setup record with the data length, the block count on), decoded as an upload is.
testsupport::ProjectSnapshot DecodedNewer(const std::string& image, std::string& trouble) {
    SilentHost host;
    CUploadDecoder decoder(host);
    const std::array<uint8_t, 5> ids = Identities();
    if (decoder.DecodeIdentities(ids.data()) != 0 || image.size() < kImageBlocksOffset) {
        trouble = "the image does not decode";
        return {};
    }
    std::string record = image.substr(kSetupRecordOffset, kSetupRecordSize);
    const size_t length = image.size() - kImageBlockCountOffset;
    record[58] = char(length >> 8);
    record[59] = char(length & 0xFF);
    decoder.DecodeSetup(reinterpret_cast<const uint8_t*>(record.data()));
    decoder.ApplySlaveModeWordLimit();
    if (decoder.DecodeImage(std::string(1, '\x18') + image.substr(kImageBlockCountOffset)) != 0) {
        trouble = "the image does not decode: " + (host.said.empty() ? std::string() : host.said.back());
        return {};
    }
    decoder.ConvertPortCodes();
    UploadedProject project = decoder.Result();
    const BlockRows rows = g_BlockListRows;
    const std::vector<IdbPaneRow> panes[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};
    testsupport::ProjectSnapshot snapshot;
    {
        uploaddecode::Staged staged(project.model);
        g_BlockListRows = project.rows;
        g_IdbPaneRows[0] = project.idbRows1;
        g_IdbPaneRows[1] = project.idbRows2;
        snapshot = testsupport::TakeProjectSnapshot("");
    }
    g_BlockListRows = rows;
    g_IdbPaneRows[0] = panes[0];
    g_IdbPaneRows[1] = panes[1];
    PutSentRegisters(snapshot, image, false, trouble);
    return snapshot;
}

// The same for the older generation: the setup record and each 26-byte block record as
// the unit returns it (with its check byte).
testsupport::ProjectSnapshot DecodedOlder(const std::string& image, std::string& trouble) {
    SilentHost host;
    COlderUploadDecoder decoder(host);
    const std::array<uint8_t, 5> ids = Identities();
    if (decoder.DecodeIdentities(ids.data()) != 0 || image.size() < kImageBlocksOffset) {
        trouble = "the image does not decode";
        return {};
    }
    decoder.DecodeSetup(reinterpret_cast<const uint8_t*>(image.data() + kSetupRecordOffset));
    decoder.ApplySlaveModeWordLimit();
    const size_t blocks = uint8_t(image[kImageBlockCountOffset]) | uint8_t(image[kImageBlockCountOffset + 1]) << 8;
    if (image.size() != kImageBlocksOffset + blocks * kOlderBlockRecordSize) {
        trouble = "the image holds " + std::to_string(image.size()) + " bytes for " + std::to_string(blocks) + " blocks";
        return {};
    }
    for (size_t i = 0; i < blocks; ++i) {
        std::string record = image.substr(kImageBlocksOffset + i * kOlderBlockRecordSize, kOlderBlockRecordSize);
        uint8_t check = 0;
        for (char c : record) check ^= uint8_t(c);
        record.resize(COlderUploadDecoder::BlockRecordSize(g_nDeviceId) - 1, '\0');
        record += char(check);
        decoder.DecodeBlock(reinterpret_cast<const uint8_t*>(record.data()));
    }
    decoder.ConvertPortCodes();
    OlderUploadedProject project = decoder.Result();
    const auto rows = g_OlderBlockListRows;
    testsupport::ProjectSnapshot snapshot;
    {
        uploaddecode::Staged staged(project.model);
        g_OlderBlockListRows = project.rows;
        snapshot = testsupport::TakeProjectSnapshot("");
    }
    g_OlderBlockListRows = rows;
    PutSentRegisters(snapshot, image, true, trouble);
    return snapshot;
}

// The registers of the setup record, the block records and the default registers as the
// image holds them, in place of the upload decoder's texts for them (the decoder writes a
// register back in a form of its own, "H7" for H0007).
void PutSentRegisters(testsupport::ProjectSnapshot& m, const std::string& image, bool older, std::string& trouble) {
    auto set = [&m](const std::string& key, size_t field, const std::string& value) {
        auto it = m.find(key);
        if (it == m.end()) return;
        std::vector<std::string> f = Fields(it->second);
        if (field < f.size()) f[field] = value;
        it->second = Joined(f);
    };
    const std::string r = image.substr(kSetupRecordOffset, kSetupRecordSize);
    const int side = r[1] == 0 ? 1 : 2;
    set("setting/control word", 0, SentRegister(r.substr(2, 9), side));
    set("setting/control word", 1, SentRegister(r.substr(2, 9), side));
    set("setting/error bit 1", 0, SentRegister(r.substr(12, 9), 1));
    set("setting/error bit 2", 0, SentRegister(r.substr(22, 9), 2));
    const size_t size = older ? kOlderBlockRecordSize : kNewerBlockRecordSize;
    const size_t blocks = uint8_t(image[kImageBlockCountOffset]) | uint8_t(image[kImageBlockCountOffset + 1]) << 8;
    size_t pos = kImageBlocksOffset;
    for (size_t i = 0; i < blocks && pos + size <= image.size(); ++i, pos += size) {
        const std::string b = image.substr(pos, size);
        const bool forward = b[2] != 0;
        const int from = forward ? 1 : 2, to = forward ? 2 : 1;
        char number[8];
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        const std::string key = std::string(older ? "older block/" : "block/") + number;
        const int bit1 = older ? 255 : uint8_t(b[27]), bit2 = older ? 255 : uint8_t(b[28]);
        set(key, 3, SentRegister(b.substr(5, 9), from, forward ? bit1 : bit2));
        set(key, 6, SentRegister(b.substr(older ? 16 : 17, 9), to, forward ? bit2 : bit1));
    }
    if (older) return;
    // The internal databases, then the feature blocks: the default registers by station,
    // the recipes by their order. Every byte belongs to a record a screen shows.
    for (int port = 1; port <= 2 && pos + 2 <= image.size(); ++port)
        pos += 2 + size_t(uint8_t(image[pos + 1])) * kIdbRowSize;
    if (pos >= image.size() || image[kSetupRecordOffset + 60] != 1) {
        if (pos != image.size()) trouble = "the image holds " + std::to_string(image.size()) + " bytes, its records end at " + std::to_string(pos);
        return;
    }
    const size_t features = uint8_t(image[pos++]);
    for (size_t n = 0; n < features && pos + 5 <= image.size(); ++n) {
        const int code = uint8_t(image[pos]);
        if (code < 1 || code > 7) trouble = "the image holds a feature block of code " + std::to_string(code) + ", which no screen shows";
        const size_t length = uint8_t(image[pos + 1]) | uint8_t(image[pos + 2]) << 8, count = uint8_t(image[pos + 3]);
        const std::string body = image.substr(pos + 5, length);
        pos += 5 + length;
        for (size_t i = 0; (code == 3 || code == 4 || code == 5) && i < count; ++i) {
            const size_t width = code == 3 ? 15 : 12;
            if ((i + 1) * width > body.size()) break;
            const std::string rec = body.substr(i * width, width);
            if (code == 3)
                set("recipe/" + std::to_string(i + 1), 1, SentRegister(rec.substr(3, 9), rec[0] == 1 ? 1 : 2));
            else
                set("registers" + std::to_string(code - 3) + '/' + std::to_string(uint8_t(rec[0])), 0,
                    SentRegister(rec.substr(1, 9), code - 3));
        }
    }
    if (pos != image.size() && trouble.empty())
        trouble = "the image holds " + std::to_string(image.size()) + " bytes, its records end at " + std::to_string(pos);
}

// The first key whose value differs, with both values.
std::string FirstDifference(const testsupport::ProjectSnapshot& shown, const testsupport::ProjectSnapshot& sent) {
    const std::vector<std::string> changes = testsupport::SnapshotChanges(Compared(shown), Compared(sent));
    return changes.empty() ? std::string() : changes.front();
}

// --- the test

enum class Verdict { Named, Refused, SentAsShown, SentOtherwise };

class DamageOracle : public ScreenSteps, public ::testing::TestWithParam<Case> {
public:
    using ScreenSteps::Run;
    std::vector<std::string> asked;  // what the program asked that no script answered

    void SetUp() override {
        ui.SetFailureHandler([this](const std::string& what) { asked.push_back(what); });
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame());
        frame->SetClientArea(1200, 800);
        frame->GoToProductLevel();
        g_NewBlockExServices.runTransferDialog = [this](CTransferTasksDlg& d) { SendNewer(d); };
        g_BlockExServices.runDownloadDialog = [this](CDownloadDlg& d) { SendOlder(d); };
    }
    void TearDown() override {
        g_NewBlockExServices.runTransferDialog = nullptr;
        g_BlockExServices.runDownloadDialog = nullptr;
        frame.reset();
        if (unitStarted) {
            g_TransferPort.SetClock(nullptr);
            g_DownloadPort.SetClock(nullptr);
            unit.Stop();
            ::unsetenv("QUORVEX_COM7");
        }
        g_PlcRegisterTables.ResetProject();
        g_szProductName.clear();
    }

    // What Download would send, or why it refuses: the download dialog's own compile, up
    // to the link.
    struct Sent {
        bool refused = false;
        std::string why, image;
    } sent;
    void SendNewer(CTransferTasksDlg& d) {
        sent = Sent();
        const BlockRows rows = d.m_getBlockRows ? d.m_getBlockRows() : BlockRows();
        if (const std::string problem = deffiles::ProductFilesProblem(g_szProductName); !problem.empty()) {
            sent = {true, problem, ""};
            return;
        }
        for (size_t i = 0; i < rows.size(); ++i)
            if (CompileBlock(rows[i], int(i), g_bSlaveMode == 1) > 0) {
                sent = {true, "block " + std::to_string(i + 1), ""};
                return;
            }
        std::vector<std::string> refused = RefusedTableRows();
        for (const std::vector<std::string>& more : {RefusedControlAddresses(true), RefusedTagCodes(), RefusedTagTypes()})
            refused.insert(refused.end(), more.begin(), more.end());
        if (!refused.empty()) {
            sent = {true, refused.front(), ""};
            return;
        }
        std::string project;
        if (!WriteNewerProjectImage(rows, &project)) {
            sent = {true, "no image", ""};
            return;
        }
        std::array<std::string, 2> idb;
        bool compiled = false;
        if (g_bProjectModified == 1 || g_bCtrlWordConfirmed == 1) {
            if (d.m_rebuildIdbImages) compiled = d.m_rebuildIdbImages(idb);
        }
        if (!compiled) idb = IdbImagesOfRows();
        sent.image = ComposeDownloadImage(project, idb[0], idb[1]);
    }
    void SendOlder(CDownloadDlg& d) {
        sent = Sent();
        if (const std::vector<std::string> refused = RefusedControlAddresses(false); !refused.empty()) {
            sent = {true, refused.front(), ""};  // the download dialog's own refusal
            return;
        }
        const int failing = d.m_findFailingBlock ? d.m_findFailingBlock() : -1;
        if (failing >= 0) {
            sent = {true, "block " + std::to_string(failing + 1), ""};
            return;
        }
        std::string image;
        if (!d.m_compileProject || d.m_compileProject(image) != 0) {
            sent = {true, "the compile", ""};
            return;
        }
        sent.image = image;
    }
    bool Older() const { return GetParam().older; }

    // A copy the compile finds sent other than shown, opened again and downloaded through
    // the transfer dialog itself to a simulated unit that holds the project's product,
    // firmware and drivers: whether the unit took the project (the dialog may refuse it
    // where the compile above does not look).
    unitsim::UnitSimulator unit;
    platform::TestClock clock{kSpeedup, 1.0};
    bool unitStarted = false;
    bool UnitTakesTheProject(const std::string& path) {
        if (!unitStarted) {
            std::string error;
            if (!unit.Start(&error)) {
                ADD_FAILURE() << error;
                return true;
            }
            ::setenv("QUORVEX_COM7", unit.SlavePath().c_str(), 1);
            g_TransferPort.SetClock(&clock);
            g_DownloadPort.SetClock(&clock);
            unitStarted = true;
        }
        Open(path);
        platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf(g_szProductName));
        unitsim::Behaviour b = unit.GetBehaviour();
        b.productCode = uint8_t(g_nDeviceId);
        const std::array<uint8_t, 5> ids = Identities();
        b.driverReport = {ids[0], ids[1], ids[2], ids[3], ids[4]};
        b.firmwareVersion = deffiles::ReadProductValue("ProductFirmwareVersion", deffiles::FindProductEntryByDeviceId(g_nDeviceId));
        unit.SetBehaviour(b);
        size_t before = 0;
        for (const unitsim::FileStream& stream : unit.Streams()) before += stream.command == 0x18 ? 1 : 0;
        auto hook = std::move(g_NewBlockExServices.runTransferDialog);
        g_NewBlockExServices.runTransferDialog = nullptr;
        ScriptProjectDownload();
        Run(ID_DOWNLOAD);  // the restart question at the end goes unanswered: No
        unit.WaitQuiet(50, 3000);
        g_NewBlockExServices.runTransferDialog = std::move(hook);
        size_t after = 0;
        for (const unitsim::FileStream& stream : unit.Streams()) after += stream.command == 0x18 ? 1 : 0;
        return after > before;
    }
    // Download, as far as the unit: what it would get.
    Sent Download() {
        sent = {true, "Download did not run", ""};
        Run(ID_DOWNLOAD);
        return sent;
    }
    testsupport::ProjectSnapshot Decoded(const std::string& image, std::string& trouble) {
        return Older() ? DecodedOlder(image, trouble) : DecodedNewer(image, trouble);
    }

    // What the screens show where the model's values stand in the snapshot: each pane's
    // cells, the node table's and the default registers' rows as their dialogs list them.
    // A pane that shows other than its rows hold is said in `why`.
    void PutScreens(testsupport::ProjectSnapshot& shown, std::string& why) {
        if (Older()) return;
        for (int port = 1; port <= 2; ++port) {
            const IdbPane* pane = port == 1 ? static_cast<const IdbPane*>(g_pDBView1) : g_pDBView2;
            const std::vector<IdbPaneRow>& rows = g_IdbPaneRows[port - 1];
            if (!pane || rows.empty()) continue;
            const ui::ListView& list = pane->List();
            for (size_t r = 0; r < rows.size() && why.empty(); ++r)
                for (int c = IdbPane::kColNode; c < IdbPane::kColumns && why.empty(); ++c)
                    if (int(r) >= list.GetItemCount() || list.GetItemText(int(r), c) != rows[r][size_t(c)])
                        why = "shown vs sent: pane " + std::to_string(port) + " row " + std::to_string(r + 1) + " column " +
                              std::to_string(c) + " shows \"" + list.GetItemText(int(r), c) + "\" where the unit gets \"" +
                              rows[r][size_t(c)] + "\"";
        }
        auto lists = [&](int command, int dialog, const std::string& prefix, std::vector<int> ids) {
            for (auto it = shown.begin(); it != shown.end();)
                it = it->first.rfind(prefix, 0) == 0 ? shown.erase(it) : std::next(it);
            ui.ExpectModal(dialog, [&](ui::Dialog& d) {
                for (size_t i = 0; i < ids.size(); ++i) {
                    const ui::ListView& list = d.Item<ui::ListView>(ids[i]);
                    const int port = int(i) + 1;
                    for (int r = 0; r < list.GetItemCount(); ++r)
                        shown[prefix + (ids.size() > 1 ? std::to_string(port) + '/' : std::string()) + list.GetItemText(r, 0)] =
                            (ids.size() > 1 ? testsupport::TagNamedCell(list.GetItemText(r, 1), port) : list.GetItemText(r, 1)) +
                            '|' + list.GetItemText(r, 2);
                }
                d.UserClickButton(ui::IDCANCEL);
            });
            Run(command);
        };
        if (g_bEthernetSetting == 1) lists(ID_ETHERNET_NODE_TABLE, IDD_ETHERNET_NODE_TABLE, "node/", {IDC_NODE_LIST});
        if (g_bAttachRegCom1 == 1 || g_bAttachRegCom2 == 1)
            lists(ID_ATTACH_REGISTERS, IDD_DEF_COMM_REG, "registers", {IDC_ATTACH_LIST_COM1, IDC_ATTACH_LIST_COM2});
        ui.ClearRecords();
    }

    // Every settings and table dialog of the project, opened and left with OK as it opens.
    // The dialogs that would not take their own value, or show a list with no entry chosen
    // (the unit gets a value behind it). A disabled list (the serial settings of an Ethernet
    // port) may show none: the program itself holds 0 behind it, the port's "no setting".
    std::vector<std::string> EveryDialogOk() {
        std::vector<std::string> refused;
        auto ok = [&refused, this](const std::string& name) {
            return [&refused, name, this](ui::Dialog& d) {
                for (const auto& control : d.Controls())
                    if (const auto* list = dynamic_cast<const ui::ListControl*>(control.get());
                        list && control->Kind() == ui::ControlKind::DropList && control->IsWindowEnabled() &&
                        list->GetCount() > 0 && list->GetCurSel() < 0)
                        refused.push_back(name + " shows list " + std::to_string(control->GetDlgCtrlID()) + " empty");
                const size_t boxes = ui.MessageBoxes().size();
                d.UserClickButton(ui::IDOK);
                if (!d.IsEnded()) {
                    refused.push_back(name + (ui.MessageBoxes().size() > boxes ? " (\"" + ui.MessageBoxes().back().text + "\")" : ""));
                    d.UserClickButton(ui::IDCANCEL);
                }
            };
        };
        auto run = [&](int command, int dialog, std::function<void(ui::Dialog&)> step) {
            ui.ExpectModal(dialog, std::move(step));
            if (!Run(command) || ui.PendingSteps() != 0) refused.push_back("command " + std::to_string(command) + " opened nothing");
        };
        for (int port : {1, 2}) {
            const bool entity = (port == 1 ? g_bGeneralEntityCom1 : g_bGeneralEntityCom2) == 1 && !Older();
            const std::string name = "PLC" + std::to_string(port);
            run(port == 1 ? ID_PLC1_SETTING : ID_PLC2_SETTING, IDD_PLC_PORT_SETTING, [&, entity, name](ui::Dialog& d) {
                ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [&, entity, name](ui::Dialog& a) {
                    if (entity) {
                        ui.ExpectModal(IDD_RUNTIME_DIALOG, ok(name + " Extended Setup"));
                        a.UserClickButton(IDC_EXTENDED_SETUP);
                    }
                    ok(name + " Advance Setting")(a);
                });
                d.UserClickButton(IDC_PORT_ADVANCED);
                ok(name + " Setting")(d);
            });
        }
        if (Older()) return refused;
        run(ID_CONTROL_WORD_SETTING, 0, ok("Control Word Setting"));
        run(ID_ERROR_BIT_SETTING, 0, ok("Error Indication Bit Setting"));
        if (g_bEthernetSetting == 1) run(ID_ETHERNET_NODE_TABLE, IDD_ETHERNET_NODE_TABLE, ok("Ethernet Node Table"));
        if (g_bTagTable == 1)
            run(ID_TAG_TABLE, IDD_EIP_TAG_TABLE, [&refused](ui::Dialog& d) {
                d.UserClickButton(ui::IDOK);
                d.UserClickButton(IDC_TAG_CONFIRM);
                d.UserClickButton(ui::IDCANCEL);
                if (!d.IsEnded()) {
                    refused.push_back("Ethernet IP Tag Table");
                    d.UserClose();
                }
            });
        if (g_bRecipesCom1 == 1 || g_bRecipesCom2 == 1) run(ID_RECIPES, IDD_RECIPE, ok("Recipes"));
        if (g_bAttachRegCom1 == 1 || g_bAttachRegCom2 == 1)
            run(ID_ATTACH_REGISTERS, IDD_DEF_COMM_REG, ok("Default Communication Registers"));
        return refused;
    }

    bool Open(const std::string& path) {
        ui.ClearRecords();
        asked.clear();
        frame->LoadProjectFile(path);
        return ui.MessageBoxes().empty() && ui.Modals().empty() && asked.empty();
    }
    bool ProjectOpen() const {
        return Older() ? dynamic_cast<CBlockExView*>(frame->GetSplitter().GetPane(0, 1)) != nullptr
                       : g_pNewBlockExView != nullptr;
    }

    // The open copy judged; `why` the first difference of a copy sent other than shown.
    // Not `full`: the dialogs are not left with OK (a copy named at the open, whose values
    // the open has held to what the screens show).
    Verdict Judge(std::string& why, bool full = true) {
        if (!ProjectOpen()) {
            why = "nothing opened and nothing said";
            return Verdict::SentOtherwise;
        }
        testsupport::ProjectSnapshot shown = Snapshot();
        PutScreens(shown, why);
        if (!why.empty()) return Verdict::SentOtherwise;
        const Sent first = Download();
        if (!ui.MessageBoxes().empty() || !asked.empty()) {  // Download said why
            if (!first.refused) {
                why = "Download asked or said \"" +
                      (asked.empty() ? ui.MessageBoxes().front().text : asked.front()) + "\" and sent all the same";
                return Verdict::SentOtherwise;
            }
        }
        if (first.refused) return Verdict::Refused;
        std::string trouble;
        const testsupport::ProjectSnapshot unit = Decoded(first.image, trouble);
        if (!trouble.empty()) {
            why = trouble;
            return Verdict::SentOtherwise;
        }
        if (const std::string d = FirstDifference(shown, unit); !d.empty()) {
            why = "shown vs sent: " + d;
            return Verdict::SentOtherwise;
        }
        // The blocks shown reach the internal database of each port whose PLC file declares
        // one, and of no other.
        for (int port = 1; port <= 2 && !Older(); ++port) {
            const CPlcRegisterTables& t = g_PlcRegisterTables;
            std::string declared = platform::GetPrivateProfileString("Plc Info", "IDB", "NA", 80, port == 1 ? t.g_strPlc1Inf : t.g_strPlc2Inf);
            for (char& ch : declared) ch = char(std::toupper(uint8_t(ch)));
            const int on = port == 1 ? g_IdbSwitches.m_bIdbCom1 : g_IdbSwitches.m_bIdbCom2;
            if ((platform::Trim(declared) == "TRUE") != (on == 1)) {
                why = "shown vs sent: setting/internal database " + std::to_string(port) + ": the PLC file says IDB=" +
                      platform::Trim(declared) + ", the unit gets the rows of a port switched " + (on == 1 ? "on" : "off");
                return Verdict::SentOtherwise;
            }
        }
        if (!full) return Verdict::SentAsShown;
        // The dialogs take what they show; the project sent then is the one sent before.
        const std::vector<std::string> refused = EveryDialogOk();
        if (!refused.empty()) {
            why = refused.front() + (refused.front().find(" empty") != std::string::npos
                                         ? ", and the unit gets a value behind it"
                                         : " refuses at OK what it shows, and Download sends it");
            return Verdict::SentOtherwise;
        }
        ui.ClearRecords();
        asked.clear();
        const Sent again = Download();
        if (again.refused) {
            why = "after OK on every dialog as it opened, Download refuses: " + again.why;
            return Verdict::SentOtherwise;
        }
        if (again.image != first.image) {
            std::string t;
            const std::string d = FirstDifference(unit, Decoded(again.image, t));
            size_t at = 0;
            while (at < first.image.size() && at < again.image.size() && first.image[at] == again.image[at]) ++at;
            why = "OK on every dialog as it opened changes what is sent (image byte " + std::to_string(at) + ")" +
                  (d.empty() ? std::string() : ": " + d);
            return Verdict::SentOtherwise;
        }
        return Verdict::SentAsShown;
    }
    testsupport::ProjectSnapshot Snapshot() const { return testsupport::TakeProjectSnapshot(frame->GetWindowText()); }
};

// What a fault's reason says, without the values: the kind of record, or the dialog.
std::string FaultClass(const std::string& reason) {
    const size_t empty = reason.find(" empty, and the unit gets");
    if (empty != std::string::npos) return reason.substr(0, empty) + " empty";
    const size_t refuses = reason.find(" refuses at OK");
    if (refuses != std::string::npos) return reason.substr(0, std::min(refuses, reason.find(" (\""))) + " refuses its own value";
    const bool shown = reason.rfind("shown vs sent: ", 0) == 0;
    const bool dialogs = reason.rfind("OK on every dialog", 0) == 0;
    if (!shown && !dialogs) return reason.substr(0, std::min<size_t>(reason.size(), 70));
    const size_t from = reason.find("): ") != std::string::npos && dialogs ? reason.find("): ") + 3 : reason.find(": ") + 2;
    std::string key = reason.substr(std::min(from, reason.size()));
    key = key.substr(0, key.find(':'));
    if (key.rfind("setting/", 0) != 0) key = key.substr(0, key.find('/'));
    return std::string(shown ? "shown vs sent: " : "OK on every dialog as it opened changes what is sent: ") + key;
}

// The bytes of a file that are changed: every byte, except the fill of the long fields of
// the .prj (the 100 bytes before the settings, the block fields past their first bytes,
// the five project texts), which are taken by samples of each field.
std::vector<size_t> Positions(const std::string& bytes, bool prj, bool older, size_t blocks) {
    if (!prj) {
        std::vector<size_t> all(bytes.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        return all;
    }
    std::set<size_t> at;
    auto field = [&](size_t from, size_t width) {
        for (size_t i = 0; i < width; ++i)
            if (i < 4 || i + 1 == width || i % 9 == 0) at.insert(from + i);
    };
    auto every = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) at.insert(i);
    };
    every(0, 25);
    field(25, 75);
    every(100, 164);
    field(164, 134);
    every(298, 300);
    size_t pos = 300;
    const std::vector<size_t> widths = older ? std::vector<size_t>{} : std::vector<size_t>{2, 5, 33, 6, 21, 36, 9, 24, 10, 3, 55};
    if (older) {
        every(300, bytes.size());  // the older layout: every byte
        pos = bytes.size();
    }
    for (size_t b = 0; b < blocks && !older; ++b)
        for (size_t w : widths) {
            field(pos, w);
            pos += w;
        }
    if (!older) {
        for (size_t w : {100, 100, 50, 50, 500}) {
            field(pos, w);
            pos += w;
        }
        every(pos, bytes.size());  // the feature sections
    }
    std::vector<size_t> out;
    for (size_t i : at)
        if (i < bytes.size()) out.push_back(i);
    return out;
}

TEST_P(DamageOracle, EveryDamagedCopyIsNamedRefusedOrSentAsShown) {
    const Case& c = GetParam();
    c.make(*this);
    ASSERT_FALSE(HasFailure()) << "the project was not made";
    ASSERT_TRUE(asked.empty()) << asked.front();
    const std::string path = g_ProjectSettings.g_strProjPath;
    ASSERT_FALSE(path.empty());
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const size_t blocks = Older() ? g_OlderBlockListRows.size() : g_BlockListRows.size();
    std::map<std::string, std::string> sound;
    for (const char* suffix : {".prj", "_IDB1.hex", "_IDB2.hex"}) {
        std::string bytes;
        if (platform::ReadFileBytes(stem + suffix, bytes)) sound[suffix] = bytes;
    }
    const std::string target = *c.file ? c.file : ".prj";
    ASSERT_TRUE(sound.count(target)) << target << " was not written";

    // The copies under one name; the other files as saved.
    const std::string copy = folder + "damaged";
    auto write = [&](const std::string& changed) {
        for (const auto& [suffix, bytes] : sound)
            ASSERT_TRUE(platform::WriteFileBytes(copy + suffix, suffix == target ? changed : bytes));
    };

    // The sound file itself opens without a word and sends what it shows.
    write(sound[target]);
    ASSERT_TRUE(Open(copy + ".prj")) << (ui.MessageBoxes().empty() ? asked.front() : ui.MessageBoxes().front().text);
    std::string why;
    ASSERT_EQ(Judge(why), Verdict::SentAsShown) << "the sound project: " << why;

    const std::string& good = sound[target];
    struct Damage {
        const char* name;
        std::function<std::string(size_t)> apply;
    };
    auto put = [&](size_t at, char c) { std::string b = good; b[at] = c; return b; };
    const Damage damages[] = {
        {"xor 0xFF", [&](size_t at) { return put(at, char(uint8_t(good[at]) ^ 0xFF)); }},
        {"xor 0x01", [&](size_t at) { return put(at, char(uint8_t(good[at]) ^ 0x01)); }},
        {"blank", [&](size_t at) { return put(at, ' '); }},
        {"zero", [&](size_t at) { return put(at, '\0'); }},
        {"tab", [&](size_t at) { return put(at, '\t'); }},
        {"letter", [&](size_t at) { return put(at, 'Q'); }},
        {"digit", [&](size_t at) { return put(at, '7'); }},
        {"cut", [&](size_t at) { return good.substr(0, at); }},
    };
    int named = 0, refused = 0, asShown = 0;
    std::vector<std::string> faults;
    std::map<std::string, int> faultsByRecord;
    const bool trace = std::getenv("QUORVEX_ORACLE_TRACE") != nullptr;
    // One copy: named at the open or not, what Download then sends is what is shown, or it
    // refuses.
    auto judge = [&](const std::string& bytes, const std::string& where, const char* damage) {
        write(bytes);
        if (HasFailure()) return;
        // A file refused at the open leaves the copy before it open: that one is not judged again.
        const std::string before = "(the copy before)";
        g_strPrjFileLastIo = before;
        const bool said = !Open(copy + ".prj");
        const bool opened = g_strPrjFileLastIo != before;
        const std::string words = ui.MessageBoxes().empty() ? asked.empty() ? std::string("a dialog") : asked.front()
                                                            : ui.MessageBoxes().front().text;
        if (said) {
            ++named;
            if (trace) std::printf("[ trace  ] %s %s: named: %s\n", where.c_str(), damage, words.substr(0, 160).c_str());
            if (!ProjectOpen() || !opened) return;
            ui.ClearRecords();
            asked.clear();
        }
        std::string reason;
        Verdict verdict = Judge(reason, !said);
        // Twice before the copy counts as refused: a busy machine may miss a read limit.
        if (verdict == Verdict::SentOtherwise && !Older() && !UnitTakesTheProject(copy + ".prj") &&
            !UnitTakesTheProject(copy + ".prj")) {
            verdict = Verdict::Refused;
            reason = "the transfer dialog refuses it (" + reason + ")";
        }
        if (trace) std::printf("[ trace  ] %s %s: verdict %d %s\n", where.c_str(), damage, int(verdict), reason.c_str());
        switch (verdict) {
            case Verdict::Named: ++named; break;
            case Verdict::Refused: refused += said ? 0 : 1; break;
            case Verdict::SentAsShown: asShown += said ? 0 : 1; break;
            case Verdict::SentOtherwise: {
                if (said) --named;
                faults.push_back("damaged" + target + " " + where + " " + damage + ": " +
                                 (said ? "named at the open (\"" + words.substr(0, 60) + "\"), then " : "") + reason);
                faultsByRecord[FaultClass(reason)]++;
                break;
            }
        }
    };
    const std::vector<size_t> positions = Positions(good, target == ".prj", Older(), blocks);
    for (size_t at : positions) {
        char where[32];
        std::snprintf(where, sizeof where, "byte %zu (0x%02x)", at, at < good.size() ? unsigned(uint8_t(good[at])) : 0u);
        for (const Damage& damage : damages) {
            // What a text editor types (a tab, a letter, a digit) into the text of the file,
            // and into every sixteenth byte of the rest.
            const bool typed = damage.name == std::string("tab") || damage.name == std::string("letter") ||
                               damage.name == std::string("digit");
            if (typed && at < good.size() && (uint8_t(good[at]) < 0x20 || uint8_t(good[at]) > 0x7E) && at % 16 != 0)
                continue;
            const std::string bytes = damage.apply(at);
            if (bytes == good && damage.name != std::string("cut")) continue;
            judge(bytes, where, damage.name);
            if (HasFailure()) return;
        }
    }
    // Whole rows removed, doubled and swapped with the next: the internal database's rows
    // (their count the last byte), the blocks of the .prj (their count at its offset); an
    // empty file given the rows of the other port's file, a count alone, a row alone.
    const bool idb = target != ".prj";
    const size_t rowSize = idb ? kIdbRowSize : prjfile::kBlockRowSize, first = idb ? 0 : prjfile::kBlockRowsOffset;
    const size_t rows = idb ? (good.empty() ? 0 : (good.size() - 1) / kIdbRowSize) : Older() ? 0 : blocks;
    auto counted = [&](std::string b, size_t n) {
        if (idb) b.back() = char(n);
        else b[prjfile::kBlockCountOffset] = char(n), b[prjfile::kBlockCountOffset + 1] = char(n >> 8);
        return b;
    };
    for (size_t r = 0; r < rows; ++r) {
        const std::string row = good.substr(first + r * rowSize, rowSize);
        const std::string where = "row " + std::to_string(r + 1);
        std::string b = good;
        judge(counted(b.erase(first + r * rowSize, rowSize), rows - 1), where, "removed");
        b = good;
        judge(counted(b.insert(first + r * rowSize, row), rows + 1), where, "doubled");
        if (r + 1 < rows) {
            b = good;
            b.replace(first + r * rowSize, rowSize, good.substr(first + (r + 1) * rowSize, rowSize));
            b.replace(first + (r + 1) * rowSize, rowSize, row);
            judge(b, where, "swapped with the next");
        }
        if (HasFailure()) return;
    }
    if (rows > 1) {
        std::string b = good;
        judge(counted(b.erase(first, rows * rowSize), 0), "every row", "removed");
    }
    if (idb && good.empty()) {
        const std::string other = sound[target == "_IDB1.hex" ? "_IDB2.hex" : "_IDB1.hex"];
        judge(other, "the empty file", "given the other port's rows");
        judge(std::string(1, '\0'), "the empty file", "given a count of 0");
        if (other.size() > kIdbRowSize) judge(other.substr(0, kIdbRowSize) + '\1', "the empty file", "given a row");
    }
    const size_t copies = size_t(named + refused + asShown) + faults.size();
    std::printf("[ oracle ] %s: %zu copies of %s (%zu of its %zu bytes changed): %d named at the open, %d refused at "
                "Download, %d sent as shown, %zu sent other than shown\n",
                c.name, copies, target.c_str(), positions.size(), good.size(), named, refused, asShown, faults.size());
    for (const auto& [record, n] : faultsByRecord) std::printf("[ oracle ]   %4d x %s\n", n, record.c_str());
    const bool reportOnly = std::getenv("QUORVEX_ORACLE_REPORT_ONLY") && std::string(std::getenv("QUORVEX_ORACLE_REPORT_ONLY")) == "1";
    for (size_t i = 0; i < faults.size() && (reportOnly || i < 40); ++i) std::printf("[ oracle ]   %s\n", faults[i].c_str());
    std::fflush(stdout);
    if (reportOnly) return;
    EXPECT_TRUE(faults.empty()) << faults.size() << " damaged copies of " << target << " are sent other than shown; the first: "
                                << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Projects, DamageOracle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
