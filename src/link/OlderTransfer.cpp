#include "link/OlderTransfer.h"

#include <algorithm>
#include <fstream>

#include "model/RunTimeState.h"
#include "compiler/ProjectImage.h"
#include "link/SystemDataUpload.h"
#include "link/TransferTasks.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

// Product whose project is its setup record alone: the download stops after that record and the
// upload reads no block records.
constexpr unsigned kThreePortProduct = 84;
constexpr unsigned kShortRecordProduct = 81;  // sends its block records without the inserted 0x18
// Pause after a command or after the last block, before its answer is read.
constexpr uint32_t kCommandPauseMs = 1000;
// Pause after acknowledging the upload's block count, before the first record is read.
constexpr uint32_t kCountPauseMs = 100;
constexpr size_t kImageRecordSize = kOlderBlockRecordSize;

}  // namespace

// ---------------------------------------------------------------------------------------
// Reports: the connection on line 1, every framed record on line 2.

int COlderTransfer::LineAdapter::ShowMessage(const std::string& text, const std::string& caption, unsigned flags) {
    // The count lets SendSetupRecord tell whether the link showed a message of its own while a
    // record failed.
    ++m_owner.m_nMessages;
    return m_owner.m_reporter.ShowMessage(text, caption, flags);
}

void COlderTransfer::LineAdapter::SetProgressPos(int position) { m_owner.m_reporter.SetProgressPos(position); }

// Connection reports go to kLineConnect and step reports to kLineStep.
void COlderTransfer::LineAdapter::MarkConnection(LineState state) {
    m_owner.m_reporter.MarkLine(kLineConnect, state, 0);
}

void COlderTransfer::LineAdapter::MarkStep(LineState state) { m_owner.m_reporter.MarkLine(kLineStep, state, 0); }

void COlderTransfer::LineAdapter::ClearSummary() { m_owner.m_reporter.ClearSummary(); }

bool COlderTransfer::LineAdapter::StopAsked() { return m_owner.m_reporter.StopAsked(); }

// m_pPreviousReporter is taken in the initializer list, before the body replaces the port's
// reporter with the adapter, so it holds the reporter in place before this object was built.
COlderTransfer::COlderTransfer(CSerialPort& port, ITransferReporter& reporter)
    : m_port(port), m_reporter(reporter), m_adapter(*this), m_link(port), m_pPreviousReporter(&port.GetReporter()) {
    m_port.SetReporter(&m_adapter);
}

COlderTransfer::~COlderTransfer() { m_port.SetReporter(m_pPreviousReporter); }

// Data bytes per block for SendFileBlocks: 64 for devices 83 and 84, 56 for every other.
int COlderTransfer::FileBlockSize(unsigned deviceId) { return deviceId == 84 || deviceId == 83 ? 64 : 56; }

// Shows kMsgCommError and counts it, except after a handshake the person stopped.
void COlderTransfer::CommError() {
    if (m_bHandshakeStopped) return;  // the person's stop ended the handshake: no failure to say
    ++m_nMessages;
    m_reporter.ShowMessage(kMsgCommError, "", linkmb::kOk);
}

// After ConnectToUnit has recorded a product mismatch, no communication error is shown.
void COlderTransfer::CommErrorUnlessMismatch() {
    if (g_bProductMismatch != 1) CommError();
}

// ---------------------------------------------------------------------------------------
// Link operations

int COlderTransfer::ConnectToUnit() {
    // The handshake expects the low byte of g_nDeviceId as product code. A mismatch sets
    // g_bProductMismatch, and m_bHandshakeStopped records whether the person's stop ended the
    // handshake, for CommError.
    HandshakeOptions options;
    options.expectedProductCode = static_cast<uint8_t>(g_nDeviceId & 0xFF);
    options.answerPauseMs = 0;
    options.confirm = HandshakeOptions::Confirm::AnyButMismatch;
    options.setLinkFailed = false;  // the older dialogs keep a flag of their own
    m_reporter.BeginWaitCursor();
    HandshakeResult result;
    const int rc = m_link.ConnectToUnit(options, &result);
    if (result.outcome == HandshakeOutcome::ProductMismatch) g_bProductMismatch = 1;
    m_bHandshakeStopped = result.stopped;
    return rc;
}

int COlderTransfer::SendSetupRecord(const uint8_t* record, size_t length) {
    // A record the unit did not end with 0x03 fails with 60000 like any other wrong answer.
    const int shown = m_nMessages;
    const int rc = m_link.SendFramedBlock(record, length);
    // A message is added only when none was shown during the send, so a failure the link already
    // reported is not reported twice.
    if (rc != 0 && m_nMessages == shown) CommError();
    return rc;
}

// Sends the file bytes from start as frames of a length byte, up to blockSize data bytes and an
// XOR check over both, each answered with kAck; then the command 0x00 0x00 and, after a second,
// kComplete. outcome, when given, says where the send stopped. Example with blockSize 56 and 150
// data bytes: blocks of 56, 56 and 38 data bytes, which are 58, 58 and 40 bytes on the line.
int COlderTransfer::SendFileBlocks(std::istream& file, long start, int blockSize, int kind, StreamOutcome* outcome) {
    StreamOutcome local = StreamOutcome::Done;
    StreamOutcome& out = outcome ? *outcome : local;
    if (blockSize < 1 || blockSize > 255) {  // the length travels in one byte
        m_reporter.ShowMessage(InvalidBlockSizeMessage(blockSize, 255), "", linkmb::kOk | linkmb::kIconStop);
        out = StreamOutcome::InvalidBlockSize;
        return -1;
    }
    if (!m_port.IsOpen()) {
        CommError();
        out = StreamOutcome::BlockNotAnswered;
        return -1;
    }
    // kind goes to ReadFileFrom along with the start offset; an empty result sends no frames and
    // goes straight to the end exchange.
    const std::vector<uint8_t> data = CUnitLink::ReadFileFrom(file, start, kind);

    const size_t block = static_cast<size_t>(blockSize);
    // Block count rounded up: 150 bytes at 56 per block give 3.
    const size_t blocks = (data.size() + block - 1) / block;
    std::vector<uint8_t> frame;
    frame.reserve(block + 2);
    for (size_t k = 0; k < blocks; ++k) {
        const size_t from = k * block;
        const size_t n = std::min(block, data.size() - from);
        frame.assign(1, static_cast<uint8_t>(n));
        frame.insert(frame.end(), data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + n));
        uint8_t check = 0;
        for (uint8_t b : frame) check ^= b;
        frame.push_back(check);
        m_port.Write(frame.data(), frame.size());
        if (m_port.ReadByte() == -1) {
            CommError();
            out = StreamOutcome::BlockNotAnswered;
            return -1;
        }
        if (m_port.GetReceivedByte() != unitcmd::kAck) {
            CommError();
            out = StreamOutcome::BlockRefused;
            return -1;
        }
        Progress(CUnitLink::BlockProgress(k + 1, blocks));
    }

    Progress(CUnitLink::kProgressMax);
    m_link.SendCommand(0x00, 0x00);
    Sleep(kCommandPauseMs);
    if (m_port.ReadByte() == -1) {
        CommError();
        out = StreamOutcome::EndNotAnswered;
        return -1;
    }
    // A wrong end byte returns -1 without a message here; the callers show their own.
    if (m_port.GetReceivedByte() != unitcmd::kComplete) {
        out = StreamOutcome::EndWrongAnswer;
        return -1;
    }
    out = StreamOutcome::Done;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Firmware and drivers

int COlderTransfer::DownloadFirmware() {
    std::istringstream file;
    // A non-zero result from opening the firmware file ends the task with that same value, before
    // any handshake.
    if (const int opened = transfer::OpenFirmwareFile(m_reporter, m_port, file); opened != 0) return opened;

    if (ConnectToUnit() != 0) {
        CommErrorUnlessMismatch();
        return -1;
    }
    // Every task's first stream is a safe point: the unit still holds what it held.
    if (m_reporter.StopAsked()) {
        m_reporter.SetFileName("");
        return kTransferStopped;
    }
    Progress(1);
    if (m_link.SendCommandWaitEcho(unitcmd::kFirmware) != AnswerResult::Expected) {
        CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);
    Progress(10);
    // Units that take whole files get the firmware from offset 0; other units get it from
    // kFirmwareStart.
    const bool whole = SendsWholeFiles(g_nDeviceId);
    if (SendFileBlocks(file, whole ? 0 : kFirmwareStart, FileBlockSize(g_nDeviceId), 1) != 0) {
        // This message follows whatever SendFileBlocks showed, and the bar goes back to 0.
        m_reporter.ShowMessage(kMsgFirmwareError, "", linkmb::kOk);
        Progress(0);
        return -1;
    }
    m_reporter.SetFileName("");
    return 0;
}

int COlderTransfer::DownloadCom1Driver() { return DownloadDriver(1); }
int COlderTransfer::DownloadCom2Driver() { return DownloadDriver(2); }

// which selects the commands, record offset, start offset, error message and block kind (3 for
// COM1, 2 for COM2). The first handshake comes before the setup command and its record, which is
// taken from the driver file; a second comes before the driver command and its blocks.
int COlderTransfer::DownloadDriver(int which) {
    const bool com1 = which == 1;
    const uint8_t setupCommand = com1 ? unitcmd::kCom1DriverSetup : unitcmd::kCom2DriverSetup;
    const uint8_t driverCommand = com1 ? unitcmd::kCom1Driver : unitcmd::kCom2Driver;

    // The file first: one that cannot be sent is named before the unit hears anything.
    std::istringstream file;
    if (transfer::OpenDriverFile(m_reporter, m_port, which, file).empty()) return -1;
    Progress(0);
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }
    if (m_reporter.StopAsked()) {  // the unit keeps its driver whole
        m_reporter.SetFileName("");
        return kTransferStopped;
    }
    // For COM1 the bar moves to 4 and 5 around the setup command; for COM2 it stays at 0 until it
    // reaches 10.
    if (com1) Progress(4);
    const AnswerResult echo = m_link.SendCommandWaitEcho(setupCommand);
    if (echo != AnswerResult::Expected) {
        // Without the echo the unit takes no setup record, so it gets no driver either.
        Mark(kLineStep, LineState::Failed);
        CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);
    if (com1) Progress(5);

    size_t n = 0;
    // n receives the number of record bytes that SendSetupRecord sends.
    const std::vector<uint8_t> record =
        transfer::DriverSetupRecord(file, which, com1 ? kCom1DriverRecordOffset : kCom2DriverRecordOffset, n);
    Progress(10);
    // A record the unit did not take fails the task: the record routine has marked line 2
    // and shown its message where one is due; nothing more is sent.
    if (SendSetupRecord(record.data(), n) != 0) return -1;

    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }
    // The driver command must be answered with its own byte, which is read after a pause of
    // kCommandPauseMs.
    if (m_link.SendCommandReadAnswer(driverCommand, kCommandPauseMs, driverCommand) != AnswerResult::Expected) {
        CommError();
        return -1;
    }
    const bool whole = SendsWholeFiles(g_nDeviceId);
    const long start = whole ? 0 : com1 ? kCom1DriverStart : kCom2DriverStart;
    if (SendFileBlocks(file, start, FileBlockSize(g_nDeviceId), com1 ? 3 : 2) != 0) {
        m_reporter.ShowMessage(com1 ? kMsgCom1DriverError : kMsgCom2DriverError, "", linkmb::kOk);
        return -1;
    }
    m_reporter.SetFileName("");
    return 0;
}

// ---------------------------------------------------------------------------------------
// Project download

int COlderTransfer::DownloadProject() {
    std::string image;
    // On a read failure g_nDownloadResult is reset to 0 and the port is closed before the message.
    if (!platform::ReadFileBytes(platform::ResolvePath(WritePrjPath()), image)) {
        g_nDownloadResult = 0;
        m_port.Close();
        m_reporter.ShowMessage("The project image WritePrj.hex cannot be read. Nothing was sent to the unit.", "",
                               linkmb::kOk | linkmb::kIconStop);
        return -1;
    }
    return DownloadProject(image);
}

int COlderTransfer::DownloadProject(const std::string& image) {
    const bool threePorts = g_nDeviceId == kThreePortProduct;
    g_nDownloadResult = 0;
    Progress(0);

    // The image is checked whole before anything goes to the unit: a unit that took half
    // a project runs half of it.
    const size_t blocks = image.size() >= kImageBlocksOffset
                              ? static_cast<uint8_t>(image[kImageBlockCountOffset]) +
                                    256u * static_cast<uint8_t>(image[kImageBlockCountOffset + 1])
                              : 0;
    // The image must reach kImageBlocksOffset and, except for the three-port product, must hold
    // every block record its count announces. Count bytes 0x2C 0x01 mean 44 + 256 = 300 blocks,
    // which need kImageBlocksOffset + 300 times kImageRecordSize bytes.
    if (image.size() < kImageBlocksOffset ||
        (!threePorts && image.size() < kImageBlocksOffset + blocks * kImageRecordSize)) {
        m_port.Close();
        m_reporter.ShowMessage("The project image WritePrj.hex is incomplete (" + std::to_string(image.size()) +
                                   " bytes). Nothing was sent to the unit.",
                               "", linkmb::kOk | linkmb::kIconStop);
        return -1;
    }
    // The announced count is also capped at what the upload decoder accepts; the three-port
    // product sends no blocks and skips this check.
    if (!threePorts && blocks > COlderUploadDecoder::kMaxBlocks) {
        m_port.Close();
        m_reporter.ShowMessage("The project image WritePrj.hex announces " + std::to_string(blocks) +
                                   " blocks; the unit takes at most " +
                                   std::to_string(COlderUploadDecoder::kMaxBlocks) + ". Nothing was sent to the unit.",
                               "", linkmb::kOk | linkmb::kIconStop);
        return -1;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());

    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }

    // CheckUnitDrivers decides whether the project goes: 1 goes on, 0 ends the task with 0 and
    // nothing sent, and any other value ends it with -1.
    const int drivers = transfer::CheckUnitDrivers(m_link, m_reporter);
    if (drivers != 1) return drivers == 0 ? 0 : -1;
    // The last point at which the unit still holds its old project whole.
    if (m_reporter.StopAsked()) return kTransferStopped;

    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }
    // Setup record. Without its echo the unit takes no project: the task ends.
    if (m_link.SendCommandWaitEcho(unitcmd::kProjectSetup) != AnswerResult::Expected) {
        Mark(kLineSetup, LineState::Failed);
        CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);
    m_reporter.SetFileName("WritePrj.hex");
    Progress(10);
    // The setup record is a fixed slice of the image: kSetupRecordSize bytes from
    // kSetupRecordOffset.
    if (SendSetupRecord(bytes + kSetupRecordOffset, kSetupRecordSize) != 0) {
        Mark(kLineSetup, LineState::Failed);
        return -1;  // the record routine has reported it; nothing more is sent
    }
    Mark(kLineSetup, LineState::Succeeded);

    // A third handshake comes before the project command; for the three-port product the task ends
    // right after it.
    if (ConnectToUnit() != 0) {
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }
    if (threePorts) {  // its project is the setup record alone
        Progress(CUnitLink::kProgressMax);
        return 0;
    }

    // Block records.
    if (m_link.SendCommandReadAnswer(unitcmd::kProject, kCommandPauseMs, unitcmd::kProject) != AnswerResult::Expected) {
        CommError();
        return -1;
    }
    // The count goes as its two image bytes and their XOR: 0x2C 0x01 goes as 0x2C 0x01 0x2D.
    const uint8_t c0 = bytes[kImageBlockCountOffset], c1 = bytes[kImageBlockCountOffset + 1];
    Progress(20);
    const uint8_t count[3] = {c0, c1, static_cast<uint8_t>(c0 ^ c1)};
    m_port.Write(count, sizeof count);
    Sleep(kCommandPauseMs);
    m_port.ReadByte();  // the unit's answer to the count is not examined

    bool refused = false;
    std::vector<uint8_t> wire;
    // Each image record goes as its first two bytes, kProject (left out for product 81), the rest
    // of the record and an XOR over all of these. That is the record size plus 2 bytes, or plus 1
    // for product 81.
    for (size_t i = 0; i < blocks; ++i) {
        m_reporter.BeginWaitCursor();
        const uint8_t* rec = bytes + kImageBlocksOffset + i * kImageRecordSize;
        wire.assign(rec, rec + 2);
        if (g_nDeviceId != kShortRecordProduct) wire.push_back(unitcmd::kProject);
        wire.insert(wire.end(), rec + 2, rec + kImageRecordSize);
        uint8_t check = 0;
        for (uint8_t b : wire) check ^= b;
        wire.push_back(check);
        m_port.Write(wire.data(), wire.size());

        // No answer fails at once. An answer other than kAck stops the loop, but the end exchange
        // below is still made. An acknowledged block is followed by 0x00 0x00, which must also be
        // answered with kAck.
        const AnswerResult answer = m_link.WaitForEcho(unitcmd::kAck);
        if (answer == AnswerResult::None) {
            CommError();
            return -1;
        }
        if (answer == AnswerResult::Other) {
            m_reporter.ShowMessage(kMsgBlockDownloadError, "", linkmb::kOk);
            refused = true;
            break;
        }
        m_link.SendCommand(0x00, 0x00);
        if (m_link.WaitForEcho(unitcmd::kAck) == AnswerResult::None) {
            CommError();
            return -1;
        }
        Progress(CUnitLink::BlockProgress(i + 1, blocks));
    }

    Progress(CUnitLink::kProgressMax);
    m_link.SendCommand(0x00, 0x00);
    Sleep(kCommandPauseMs);
    if (m_port.ReadByte() == -1) {
        CommError();
        return -1;
    }
    if (m_port.GetReceivedByte() != unitcmd::kComplete) {
        m_reporter.ShowMessage(kMsgProjectError, "", linkmb::kOk);
        return -1;
    }
    // A refused block leaves the unit with an incomplete project, whatever the end says.
    if (refused) return -1;
    m_reporter.SetFileName("");
    return 0;
}

// ---------------------------------------------------------------------------------------
// Project upload

int COlderTransfer::UploadProject() {
    // The decoder stays in m_pDecoder after the run and replaces the one from any earlier upload.
    m_pDecoder = std::make_unique<COlderUploadDecoder>(m_reporter);
    return RunUpload(*m_pDecoder);
}

// Asks in turn for driver identities, the setup record and the block records; each command must be
// answered with its own byte. No answer fails the task, and any other answer skips that stage and
// goes on. The decoder takes each part as it arrives. Port codes are converted at the end, and the
// title is set for every product except the three-port one.
int COlderTransfer::RunUpload(COlderUploadDecoder& decoder) {
    m_reporter.BeginWaitCursor();
    Progress(0);
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        Mark(kLineSetup, LineState::Failed);
        Mark(kLineProject, LineState::Failed);
        CommErrorUnlessMismatch();
        // When the first handshake fails, all three lines are marked failed and the status is
        // cleared.
        m_reporter.ClearStatus();
        return -1;
    }

    // Driver identities.
    const AnswerResult drivers = m_link.SendCommandReadAnswer(unitcmd::kDrivers, kCommandPauseMs, unitcmd::kDrivers);
    if (drivers == AnswerResult::None) {
        Mark(kLineStep, LineState::Failed);
        CommError();
        return -1;
    }
    if (drivers == AnswerResult::Expected) {
        uint8_t identities[5];
        // Five identity bytes follow the echo; DecodeIdentities can reject them and end the
        // upload.
        if (m_port.Read(identities, sizeof identities) == -1) {
            CommError();
            return -1;
        }
        if (decoder.DecodeIdentities(identities) != 0) return -1;
        Progress(20);
        Mark(kLineStep, LineState::Succeeded);
    }
    Progress(50);
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        CommErrorUnlessMismatch();
        return -1;
    }

    // Setup record.
    const AnswerResult setup =
        m_link.SendCommandReadAnswer(unitcmd::kUploadSetup, kCommandPauseMs, unitcmd::kUploadSetup);
    if (setup == AnswerResult::None) {
        CommError();
        return -1;
    }
    if (setup == AnswerResult::Expected) {
        if (transfer::ReceiveUploadSetup(m_port, m_reporter, [&](const uint8_t* record) { decoder.DecodeSetup(record); }) !=
            0)
            return -1;
        Mark(kLineSetup, LineState::Succeeded);
        // A fresh handshake follows a received setup record; after a skipped setup record the
        // upload goes straight on.
        if (ConnectToUnit() != 0) {
            Mark(kLineSetup, LineState::Failed);
            CommErrorUnlessMismatch();
            return -1;
        }
    }

    Progress(70);
    decoder.ApplySlaveModeWordLimit();
    // The three-port product's upload ends here, and the port is not closed by this method.
    if (g_nDeviceId == kThreePortProduct) {  // no block records; the title stays
        decoder.ConvertPortCodes();
        Progress(CUnitLink::kProgressMax);  // the whole project is in
        return 0;
    }

    // Block records, each answered with 0x00 and followed by two bytes.
    const AnswerResult blocks = m_link.SendCommandReadAnswer(unitcmd::kUploadProject, 0, unitcmd::kUploadProject);
    if (blocks == AnswerResult::None) {
        CommError();
        return -1;
    }
    if (blocks == AnswerResult::Expected) {
        uint8_t count[3];
        if (m_port.Read(count, sizeof count) == -1) {
            CommError();
            return -1;
        }
        // Little-endian count from the first two bytes; the third byte is read but not checked.
        // Count bytes 0x2C 0x01 give 300.
        const size_t n = count[0] + 256u * count[1];
        if (n > COlderUploadDecoder::kMaxBlocks) {
            m_reporter.ShowMessage("The unit reports " + std::to_string(n) + " blocks; a project holds at most " +
                                       std::to_string(COlderUploadDecoder::kMaxBlocks) +
                                       ". The uploaded project was not taken over.",
                                   "", linkmb::kOk | linkmb::kIconStop);
            return -1;
        }
        // The count is acknowledged with kAck, and the records are read after a 100 ms pause.
        m_port.WriteByte(unitcmd::kAck);
        Sleep(kCountPauseMs);
        const size_t size = COlderUploadDecoder::BlockRecordSize(g_nDeviceId);
        std::vector<uint8_t> record(size);
        for (size_t i = 0; i < n; ++i) {
            m_reporter.BeginWaitCursor();
            if (m_port.Read(record.data(), record.size()) == -1) {
                CommError();
                return -1;
            }
            // The record's last byte is the check byte the download sent with it: a record
            // that does not match it came damaged, and nothing of the upload is taken.
            uint8_t check = 0;
            for (size_t b = 0; b + 1 < size; ++b) check ^= record[b];
            if (check != record[size - 1]) {
                m_reporter.ShowMessage("Block " + std::to_string(i + 1) +
                                           " came from the unit with a wrong check byte. The uploaded project was "
                                           "not taken over.",
                                       "", linkmb::kOk | linkmb::kIconStop);
                return -1;
            }
            // Each record is acknowledged and decoded. Two more bytes follow; they are read but
            // not decoded, and are acknowledged as well.
            m_port.WriteByte(unitcmd::kAck);
            decoder.DecodeBlock(record.data());
            uint8_t after[2];
            if (m_port.Read(after, sizeof after) == -1) {
                CommError();
                return -1;
            }
            m_port.WriteByte(unitcmd::kAck);
            Progress(CUnitLink::ProgressFrom(70, i + 1, n));  // across every block
        }
        Mark(kLineProject, LineState::Succeeded);
    }
    Progress(CUnitLink::kProgressMax);
    // The port is closed before the decoder converts port codes and sets the title.
    m_port.Close();
    decoder.ConvertPortCodes();
    decoder.SetTitle();
    return 0;
}
