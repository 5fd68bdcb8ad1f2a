// The unit protocol against the simulated unit: handshake, echo wait, framed records, file
// streams and restart, byte for byte, with the pauses and messages they make.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "LinkTestSupport.h"
#include "link/UnitLink.h"

namespace {

// The tool empties its receive side at once after each handshake command, as the unit
// takes its time to answer. The simulated unit answers a handshake 100 ms late, so that a
// tool held up between the two on a busy machine does not throw away an answer a unit on
// a real line would not have sent yet (a try that then gets no answer counts no wrong
// answer, and a second try is made).
constexpr int kUnitHandshakeDelayMs = 100;

// Adds a late handshake answer to the unit, clears the global failure flag and expects product
// code 84, the code the simulated unit reports by default in these tests.
class UnitLinkTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Unit([](auto& b) { b.handshakeDelayMs = kUnitHandshakeDelayMs; });
        // g_bLinkFailed is a global that outlives each test, and the mismatch test sets it to 1,
        // so each test starts it at 0.
        g_bLinkFailed = 0;
        options.expectedProductCode = 84;
    }

    // Drops every recorded pause of one length. The wrong-answer test uses it to strip the 100 ms
    // pauses and keep the 2000 ms ones.
    std::vector<uint32_t> SleepsExcept(uint32_t skip) const {
        std::vector<uint32_t> out;
        for (uint32_t s : clock.Sleeps())
            if (s != skip) out.push_back(s);
        return out;
    }

    // Built on the base fixture's port before SetUp opens it, so the link holds the port itself
    // rather than a state taken from it.
    CUnitLink link{port};
    HandshakeOptions options;
    HandshakeResult result;
};

// Byte i is (7i + 3) mod 256: i = 0 gives 3, i = 1 gives 10, i = 37 gives 6. Since 7 is odd, the
// 256 bytes of each cycle all differ, so a shifted or dropped byte shows.
std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

// Folds the bytes with XOR from start: Xor({1, 2}, 0x20) is 0x23.
uint8_t Xor(const std::vector<uint8_t>& bytes, uint8_t start = 0) {
    return std::accumulate(bytes.begin(), bytes.end(), start,
                           [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); });
}

}  // namespace

TEST_F(UnitLinkTest, AcceptedHandshakeByteForByteWithItsPauses) {
    EXPECT_EQ(link.ConnectToUnit(options, &result), 0);
    Settle();
    EXPECT_EQ(result.outcome, HandshakeOutcome::Connected);
    EXPECT_EQ(result.tries, 1);
    EXPECT_EQ(sim.Received(), Bytes({0x10, 0xAA, 0x02, 0x02}));
    EXPECT_EQ(sim.Sent(), Bytes({0x01, 0x02, 84, 0x01, 0x01, 0x02}));
    // The 100 ms pause comes before the answer, then two 1000 ms pauses follow.
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{100, 1000, 1000}));
    EXPECT_EQ(reporter.connection, (std::vector<LineState>{LineState::None, LineState::Succeeded}));
    EXPECT_EQ(reporter.summaryCleared, 1);  // only once the unit confirmed
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(g_bLinkFailed, 0);
}

// The alternate command puts 0xCC where 0xAA stood. answerPauseMs 0 removes the 100 ms pause, so
// only the two 1000 ms pauses remain.
TEST_F(UnitLinkTest, VariantsOfTheOtherDialogs) {
    // Alternate command, no pause before the answer, an alternate-group product.
    Unit([](auto& b) { b.productCode = 'S'; b.confirmAnswer = 0x07; });
    options.expectedProductCode = 'S';
    options.alternateCommand = true;
    options.answerPauseMs = 0;
    options.confirm = HandshakeOptions::Confirm::AnyButMismatch;
    EXPECT_EQ(link.ConnectToUnit(options, &result), 0);
    // Product 'S' is reported as belonging to the alternate group.
    EXPECT_TRUE(result.alternateGroup);
    Settle();
    EXPECT_EQ(sim.Received(), Bytes({0x10, 0xCC, 0x02, 0x02}));
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{1000, 1000}));

    // The lenient rule still refuses 0x08, and marks the connection failed.
    Unit([](auto& b) { b.confirmAnswer = 0x08; });
    // Cleared so that back() reads the state this second call left.
    reporter.connection.clear();
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    EXPECT_EQ(result.outcome, HandshakeOutcome::Refused);
    EXPECT_EQ(reporter.connection.back(), LineState::Failed);
}

TEST_F(UnitLinkTest, WrongConfirmationFailsWithoutChangingTheDisplay) {
    Unit([](auto& b) { b.confirmAnswer = 0x07; });
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    EXPECT_EQ(result.outcome, HandshakeOutcome::Refused);
    // Under the default rule the refused 0x07 leaves the marks at None then Succeeded, unlike the
    // lenient rule's refusal above, which marks Failed.
    EXPECT_EQ(reporter.connection, (std::vector<LineState>{LineState::None, LineState::Succeeded}));
    // The summary is cleared only after a confirmation, and none came.
    EXPECT_EQ(reporter.summaryCleared, 0);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(UnitLinkTest, MissingConfirmationMarksConnectionFailed) {
    ShortLimits();
    Unit([](auto& b) { b.dropAfterBytes = 3; });  // hears 10 AA 02, then the line is cut
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    EXPECT_EQ(result.outcome, HandshakeOutcome::NotConfirmed);
    EXPECT_EQ(reporter.connection.back(), LineState::Failed);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(UnitLinkTest, ProductMismatchShowsMessageTellsUnitAndSetsFlag) {
    Unit([](auto& b) { b.productCode = 0x55; });
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    Settle();
    EXPECT_EQ(result.outcome, HandshakeOutcome::ProductMismatch);
    EXPECT_EQ(result.productCode, 0x55);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{"Product ID mismatch."});
    EXPECT_EQ(g_bLinkFailed, 1);
    // On a mismatch the tool sends 08 08 where an accepted handshake sends 02 02.
    EXPECT_EQ(sim.Received(), Bytes({0x10, 0xAA, 0x08, 0x08}));
    EXPECT_EQ(sim.MismatchNotices(), 1);

    // A dialog whose mismatch leaves the flag alone and names it differently.
    g_bLinkFailed = 0;
    reporter.messages.clear();
    options.setLinkFailed = false;
    options.mismatchMessage = "Product ID mismatched";
    options.noticeBeforeMessage = true;
    EXPECT_EQ(link.ConnectToUnit(options), -1);
    Settle();
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{"Product ID mismatched"});
    EXPECT_EQ(g_bLinkFailed, 0);
    // The count runs from the start of the test, so the second call adds two notices to the first
    // one.
    EXPECT_EQ(sim.MismatchNotices(), 3);
}

TEST_F(UnitLinkTest, SilentUnitIsTriedFiveTimesWithoutPauses) {
    ShortLimits();
    Unit([](auto& b) { b.silent = true; });
    uint32_t start = clock.GetTickCount();
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    uint32_t elapsed = clock.GetTickCount() - start;
    Settle();
    EXPECT_EQ(result.outcome, HandshakeOutcome::NoAnswer);
    EXPECT_EQ(result.tries, 5);
    EXPECT_EQ(result.wrongAnswers, 0);
    EXPECT_EQ(sim.Handshakes(), 0);  // silent: it hears nothing either
    // Five tries of two bytes each: with no answer, nothing more follows in a try.
    EXPECT_EQ(sim.Received().size(), 10u);
    // Each try makes only the 100 ms pause, because no answer leads to the 1000 ms pauses.
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>(5, 100));
    // Every try waited out a whole read limit on the tool's clock.
    EXPECT_GE(elapsed, 5 * CSerialPort::kDefaultReadLimitMs);
    EXPECT_EQ(reporter.connection.back(), LineState::Failed);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(UnitLinkTest, WrongAnswersAreTriedTwentyFourTimes) {
    Unit([](auto& b) { b.wrongHandshakes = 1000; });
    EXPECT_EQ(link.ConnectToUnit(options, &result), -1);
    Settle();
    EXPECT_EQ(result.tries, 24);
    EXPECT_EQ(result.wrongAnswers, 24);
    EXPECT_EQ(sim.Handshakes(), 24);
    // Each wrong answer is followed by a 2000 ms pause. The per-try 100 ms pauses are stripped
    // before comparing.
    EXPECT_EQ(SleepsExcept(100), std::vector<uint32_t>(24, 2000));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(UnitLinkTest, FewWrongAnswersThenAccepted) {
    // The fifth handshake is answered correctly.
    Unit([](auto& b) { b.wrongHandshakes = 4; });
    EXPECT_EQ(link.ConnectToUnit(options, &result), 0);
    EXPECT_EQ(result.tries, 5);  // four wrong answers bought twenty more tries
    EXPECT_EQ(result.wrongAnswers, 4);
}

TEST_F(UnitLinkTest, FramedRecordGoesOutWithLengthAndCheck) {
    std::vector<uint8_t> record(32);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_EQ(link.SendCommandWaitEcho(0x22), AnswerResult::Expected);
    // The echo wait's bytes and pauses are cleared, so only the record's remain for the checks.
    sim.ClearLog();
    clock.ClearSleeps();
    EXPECT_EQ(link.SendFramedBlock(record), 0);
    Settle();

    std::vector<uint8_t> expected{0x20};
    expected.insert(expected.end(), record.begin(), record.end());
    // The check is seeded with the length byte. For 0xA0 to 0xBF every nibble value occurs an even
    // number of times, so the data folds to 0 and the check is 0x20.
    expected.push_back(Xor(record, 0x20));
    expected.insert(expected.end(), {0x00, 0x00});
    EXPECT_EQ(sim.Received(), expected);
    // The unit sends two answer bytes, 00 and then 03.
    EXPECT_EQ(sim.Sent(), Bytes({0x00, 0x03}));
    ASSERT_EQ(sim.Records().size(), 1u);
    EXPECT_TRUE(sim.Records()[0].checkOk);
    EXPECT_TRUE(sim.Records()[0].completed);
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{1000, 1000}));
    EXPECT_EQ(reporter.step, std::vector<LineState>{LineState::Succeeded});
}

TEST_F(UnitLinkTest, FramedRecordFailures) {
    // Shortened because the silent case below waits out a limit.
    ShortLimits();
    std::vector<uint8_t> record(8, 0x11);
    // The end answered wrongly: failed, no message.
    Unit([](auto& b) { b.endAnswer = 0x04; });
    link.SendCommandWaitEcho(0x19);
    // The record goes out, but the end answer 0x04 is wrong, so the step is marked Failed and no
    // message is shown.
    EXPECT_EQ(link.SendFramedBlock(record), -1);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(reporter.step, std::vector<LineState>{LineState::Failed});

    // No acknowledgement: 60000.
    link.SendCommandWaitEcho(0x19);
    // Silence is set after the echo wait, so the command is still echoed and only the record goes
    // unanswered.
    Unit([](auto& b) { b.silent = true; });
    EXPECT_EQ(link.SendFramedBlock(record), -1);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{kMsgCommError});

    // Longer than a record can say: refused before anything is sent.
    reporter.messages.clear();
    sim.ClearLog();
    // A one-byte length says at most 255, so 256 bytes are refused.
    std::vector<uint8_t> tooLong(256, 0x22);
    EXPECT_EQ(link.SendFramedBlock(tooLong), -1);
    // One message is shown; its text is not checked here.
    EXPECT_EQ(reporter.messages.size(), 1u);
    Settle();
    EXPECT_TRUE(sim.Received().empty());
}

// One stream case: file size, block size, the lengths the unit must log and the progress positions
// the reporter must record.
struct StreamCase {
    size_t fileSize;
    int blockSize;
    std::vector<unsigned> blockLengths;
    std::vector<int> progress;
};

// gtest prints this in place of the raw bytes of a failing case.
void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.fileSize << " bytes in blocks of " << c.blockSize;
}

// Progress of a stream of `full` full blocks: from 10 to 200 across them, however many
// there are; a padded last block moves nothing.
std::vector<int> Progress(int full) {
    std::vector<int> out;
    // With four full blocks: 10 + 190·1/4 = 57 (integer division), then 105, 152, 200, and a final
    // 200.
    for (int k = 1; k <= full; ++k) out.push_back(10 + 190 * k / full);
    out.push_back(200);
    return out;
}

class FileStreamTest : public UnitLinkTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(FileStreamTest, BlocksArePaddedCheckedAndAcknowledged) {
    const StreamCase& c = GetParam();
    std::string file = Pattern(c.fileSize);
    std::istringstream in(file);
    // Each stream follows an echoed 0x12.
    ASSERT_EQ(link.SendCommandWaitEcho(0x12), AnswerResult::Expected);
    StreamOutcome outcome;
    EXPECT_EQ(link.SendFileBlocks(in, 0, c.blockSize, 1, &outcome), 0);
    EXPECT_EQ(outcome, StreamOutcome::Done);
    Settle();

    auto streams = sim.Streams();
    ASSERT_EQ(streams.size(), 1u);
    const unitsim::FileStream& s = streams[0];
    EXPECT_EQ(s.command, 0x12);
    EXPECT_TRUE(s.checksOk);
    EXPECT_TRUE(s.completed);
    EXPECT_EQ(s.blockLengths, c.blockLengths);
    std::string padded = file;
    // The expected data is the file padded with 0xFF to whole blocks.
    padded.resize(c.blockLengths.size() * static_cast<size_t>(c.blockSize), '\xFF');
    EXPECT_EQ(std::string(s.data.begin(), s.data.end()), padded);
    EXPECT_EQ(reporter.progress, c.progress);
    EXPECT_TRUE(reporter.messages.empty());
}

// Case 3 has 116 full blocks (69600 bytes) and a last block of 400 bytes. Case 2 has no full
// block, so its progress is written out as {200}.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FileStreamTest,
    ::testing::Values(StreamCase{256, 64, {64, 64, 64, 64}, {57, 105, 152, 200, 200}},
                      StreamCase{100, 64, {64, 64}, {200, 200}},
                      StreamCase{10, 64, {64}, {200}},
                      StreamCase{70000, 600, std::vector<unsigned>(117, 600), Progress(116)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(UnitLinkTest, StreamBytesOnTheWire) {
    // Two blocks of 4: length high, low, data, check = high ^ low ^ data.
    std::istringstream in(std::string("\x01\x02\x03\x04\x05", 5));
    link.SendCommandWaitEcho(0x21);
    sim.ClearLog();
    EXPECT_EQ(link.SendFileBlocks(in, 0, 4, 1), 0);
    Settle();
    // The first check is 0x04^1^2^3^4 = 0. The second is 0x04^5^0xFF^0xFF^0xFF = 0xFE.
    EXPECT_EQ(sim.Received(), Bytes({0x00, 0x04, 1, 2, 3, 4, 0x04 ^ 1 ^ 2 ^ 3 ^ 4,  //
                                     0x00, 0x04, 5, 0xFF, 0xFF, 0xFF, 0x04 ^ 5 ^ 0xFF ^ 0xFF ^ 0xFF,  //
                                     0x00, 0x00}));
    // Three answer bytes: 00 and 00 for the two blocks, then 03 for the end.
    EXPECT_EQ(sim.Sent(), Bytes({0x00, 0x00, 0x03}));
}

TEST_F(UnitLinkTest, RefusedBlockEndsTheStreamWithCommError) {
    // The unit refuses the second block. Two blocks are logged, and nothing follows the refusal.
    Unit([](auto& b) { b.refuseBlock = 2; });
    std::istringstream in(Pattern(300));
    link.SendCommandWaitEcho(0x21);
    StreamOutcome outcome;
    EXPECT_EQ(link.SendFileBlocks(in, 0, 64, 1, &outcome), -1);
    Settle();
    EXPECT_EQ(outcome, StreamOutcome::BlockRefused);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{kMsgCommError});
    ASSERT_EQ(sim.Streams().size(), 1u);
    auto streams = sim.Streams();
    EXPECT_EQ(streams[0].blockLengths.size(), 2u);  // nothing after the refusal
    EXPECT_FALSE(streams[0].completed);
}

TEST_F(UnitLinkTest, WrongFinalByteFailsTheStream) {
    Unit([](auto& b) { b.endAnswer = 0x05; });
    std::istringstream in(Pattern(100));
    link.SendCommandWaitEcho(0x12);
    StreamOutcome outcome;
    EXPECT_EQ(link.SendFileBlocks(in, 0, 64, 1, &outcome), -1);
    EXPECT_EQ(outcome, StreamOutcome::EndWrongAnswer);
    EXPECT_TRUE(reporter.messages.empty());

    // The project stream names it.
    std::vector<uint8_t> data(50, 0x1E);
    link.SendCommandWaitEcho(0x18);
    // SendBlocks shows the text it is given when it fails, in place of a message of its own.
    EXPECT_EQ(link.SendBlocks(data.data(), data.size(), 64, CUnitLink::kMaxProjectBlockSize,
                              "Error while  Project downloading."),
              -1);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{"Error while  Project downloading."});
}

TEST_F(UnitLinkTest, LineCutInTheMiddleOfAStream) {
    ShortLimits();
    link.SendCommandWaitEcho(0x12);
    // Each 128-byte block takes 131 bytes on the wire (2 length, 128 data, 1 check), so 200 bytes
    // cut the line inside the second block.
    Unit([](auto& b) { b.dropAfterBytes = 200; });
    std::istringstream in(Pattern(1000));
    StreamOutcome outcome;
    EXPECT_EQ(link.SendFileBlocks(in, 0, 128, 1, &outcome), -1);
    EXPECT_EQ(outcome, StreamOutcome::BlockNotAnswered);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>{kMsgCommError});
}

TEST_F(UnitLinkTest, BlockSizeOutOfRangeIsRefusedBeforeSending) {
    std::istringstream in(Pattern(100));
    // 0 and -5 fall below 1 and 601 exceeds 600. Each is refused with the same message form.
    for (int size : {0, -5, 601}) {
        StreamOutcome outcome;
        EXPECT_EQ(link.SendFileBlocks(in, 0, size, 1, &outcome), -1);
        EXPECT_EQ(outcome, StreamOutcome::InvalidBlockSize);
    }
    std::vector<uint8_t> data(10);
    // 5001 exceeds the project limit of 5000.
    EXPECT_EQ(link.SendBlocks(data.data(), data.size(), 5001, CUnitLink::kMaxProjectBlockSize), -1);
    EXPECT_EQ(reporter.Texts(), (std::vector<std::string>{InvalidBlockSizeMessage(0, 600),
                                                          InvalidBlockSizeMessage(-5, 600),
                                                          InvalidBlockSizeMessage(601, 600),
                                                          InvalidBlockSizeMessage(5001, 5000)}));
    Settle();
    EXPECT_TRUE(sim.Received().empty());
}

TEST_F(UnitLinkTest, StartBeyondTheEndOfTheFile) {
    // Kind 1 sends the whole file; kind 2 starts at 32; a file shorter than that has
    // nothing to send but the end exchange.
    std::string file = Pattern(100);
    std::istringstream in(file);
    link.SendCommandWaitEcho(0x21);
    // The 16384 start lies beyond this 100-byte file, and kind 1 sends all of it.
    EXPECT_EQ(link.SendFileBlocks(in, 16384, 100, 1), 0);
    link.SendCommandWaitEcho(0x21);
    EXPECT_EQ(link.SendFileBlocks(in, 16384, 100, 2), 0);
    std::istringstream tiny("abc");
    link.SendCommandWaitEcho(0x21);
    EXPECT_EQ(link.SendFileBlocks(tiny, 16384, 100, 2), 0);
    Settle();
    auto streams = sim.Streams();
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(std::string(streams[0].data.begin(), streams[0].data.end()), file);
    // Kind 2 starts at byte 32, leaving 100 − 32 = 68 bytes.
    EXPECT_EQ(std::string(streams[1].data.begin(), streams[1].data.begin() + 68), file.substr(32));
    EXPECT_TRUE(streams[2].data.empty());
    // A 3-byte file under kind 2 sends no data, yet the end exchange still completes.
    EXPECT_TRUE(streams[2].completed);
}

TEST_F(UnitLinkTest, EchoWaitEndsByItsDeadline) {
    ShortLimits();
    Unit([](auto& b) { b.silent = true; });
    uint32_t start = clock.GetTickCount();
    EXPECT_EQ(link.SendCommandWaitEcho(0x22), AnswerResult::None);
    uint32_t elapsed = clock.GetTickCount() - start;
    // The wait ends no earlier than the watchdog, and at most one read limit plus margin later.
    EXPECT_GE(elapsed, CUnitLink::kEchoWatchdogMs);
    EXPECT_LT(elapsed, CUnitLink::kEchoWatchdogMs + CSerialPort::kDefaultReadLimitMs + 3000);

    // A shorter read limit shortens the further read only.
    port.SetReadLimit(500);
    start = clock.GetTickCount();
    EXPECT_EQ(link.SendCommandReadAnswer(0x21, 1000, 0x21), AnswerResult::None);
    EXPECT_LT(clock.GetTickCount() - start, 3000u);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(UnitLinkTest, EchoAfterPreparationAndWrongEcho) {
    Unit([](auto& b) { b.echoDelayMs = 50; });  // 5 s of the link's clock
    uint8_t got = 0;
    EXPECT_EQ(link.SendCommandWaitEcho(0x17, &got), AnswerResult::Expected);
    EXPECT_EQ(got, 0x17);
    Settle();
    port.PurgeComm(PURGE_RXCLEAR);  // the unit information that follows the echo
    Unit([](auto& b) { b.echoDelayMs = 0; });
    // 0x20 is echoed; asked as if it were 0x19 it is another byte.
    EXPECT_EQ(link.SendCommandReadAnswer(0x20, 1000, 0x19, &got), AnswerResult::Other);
    EXPECT_EQ(got, 0x20);
}

TEST_F(UnitLinkTest, RestartSendsTheCommandAndClosesThePort) {
    // The restart sends 10 BB and then closes the port.
    EXPECT_EQ(link.RestartUnit(), 0);
    EXPECT_FALSE(port.IsOpen());
    sim.WaitQuiet(30, 2000);
    EXPECT_EQ(sim.Received(), Bytes({0x10, 0xBB}));
    EXPECT_EQ(sim.Restarts(), 1);

    // A unit slow to take the command (each byte 100 ms after the last, as on a busy
    // machine) is waited for until it has it all.
    Unit([](unitsim::Behaviour& b) { b.pace = true, b.baud = 100; });
    // Reopened because the restart closed it.
    ASSERT_EQ(port.Open(kPortName), 0);
    EXPECT_EQ(link.RestartUnit(), 0);
    EXPECT_TRUE(sim.WaitQuiet(30, 3000));
    EXPECT_EQ(sim.Received(), Bytes({0x10, 0xBB, 0x10, 0xBB}));
    EXPECT_EQ(sim.Restarts(), 2);
}

// On a closed port the handshake, both echo waits and the restart fail silently. The framed record
// and the file stream each show one comm error.
TEST(UnitLinkClosedPort, FailsAtOnceWithoutAFloodOfMessages) {
    RecordingReporter reporter;
    CSerialPort port;
    port.SetReporter(&reporter);
    CUnitLink link(port);
    HandshakeOptions options;
    options.expectedProductCode = 84;
    EXPECT_EQ(link.ConnectToUnit(options), -1);
    EXPECT_EQ(link.SendCommandWaitEcho(0x12), AnswerResult::None);
    EXPECT_EQ(link.SendCommandReadAnswer(0x21, 1000, 0x21), AnswerResult::None);
    EXPECT_EQ(link.RestartUnit(), -1);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(reporter.connection.back(), LineState::Failed);

    std::vector<uint8_t> record(32, 0x01);
    EXPECT_EQ(link.SendFramedBlock(record), -1);
    std::istringstream in("data");
    EXPECT_EQ(link.SendFileBlocks(in, 0, 64, 1), -1);
    EXPECT_EQ(reporter.Texts(), std::vector<std::string>(2, kMsgCommError));
}
