/*
 * Exercises the registry that turns class codes in a stream into objects. WriteObject puts an
 * object's code before its data; ReadObject uses that code to find a creator, which builds the
 * object from the rest of the record. Two kinds of bad input are kept apart: an unknown code
 * throws, while a record that ends early yields null. The registry is shared by the whole process,
 * so what one test registers is still there in the next.
 */
#include "framework/core/XReanimator.h"
#include "framework/core/FourCharCode.h"

#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "tests/framework/core/StreamTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kNote = MakeFourCharCode("TNot");
// Must stay unregistered, since the lookups of it are expected to fail.
constexpr uint32_t kNever = MakeFourCharCode("Nevr");

int gLiveNotes = 0;

// Counts the notes alive; a member, so that a note whose constructor throws is uncounted too.
struct LiveNote {
    LiveNote() { ++gLiveNotes; }
    ~LiveNote() { --gLiveNotes; }
};

// A streamable stand-in: the version, a number and a name.
class TestNote : public XStreamable {
public:
    // A null stream leaves the defaults in place. If reading throws, the destructor of TestNote
    // does not run, but the members already built, live among them, are still destroyed.
    explicit TestNote(XInStream *stream) {
        if (stream != nullptr) {
            ReadFrom(*stream);
        }
    }

    // Must read in the order WriteTo writes: the base part, the number, the name. As the number is
    // stored before the name is read, it survives a stream that ends within the name.
    void ReadFrom(XInStream &stream) override {
        XStreamable::ReadFrom(stream);
        number = stream.ReadLong();
        stream.ReadString(name);
    }
    void WriteTo(XOutStream &stream) const override {
        XStreamable::WriteTo(stream);
        stream.WriteLong(number);
        stream.WriteString(name);
    }
    uint32_t GetClassCode() const override { return kNote; }

    LiveNote live;
    int32_t number = 0;
    XString name;
};

class XReanimatorTest : public testing::Test {
protected:
    // The check for an earlier registration is needed because SetUp runs before every test while
    // the registry lives on.
    void SetUp() override {
        if (!XReanimator::Get().IsRegistered(kNote)) {
            XReanimator::Get().RegisterClass(kNote, std::make_unique<ZCreatorFunctor<TestNote>>());
        }
        gLiveNotes = 0;
    }

    static XMemHandle Written(const TestNote &note) {
        XOutHandleStream out;
        XReanimator::Get().WriteObject(out, note);
        return out.GetHandle();
    }
};

TEST_F(XReanimatorTest, ObjectRoundTripsThroughTheRegistry) {
    TestNote note(nullptr);
    note.number = 4711;
    note.name = "Lighthouse";
    XInHandleStream in(Written(note));
    std::unique_ptr<XStreamable> copy = XReanimator::Get().ReadObject(in);
    auto *read = dynamic_cast<TestNote *>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->number, 4711);
    EXPECT_STREQ(read->name.CStr(), "Lighthouse");
    EXPECT_EQ(read->GetVersion(), 1);
    // Shows that reading consumed exactly what was written, so another object could follow in the
    // same stream.
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(XReanimatorTest, UnregisteredClassCodeThrowsAndCreatesNothing) {
    testsupport::ByteWriter w;
    // A complete record, apart from its unknown code: the 4-byte header, the class code and a
    // version. The error must therefore come from the lookup, before any note is built.
    w.U8(0).U8(1).U16LE(2).U32LE(kNever).U32LE(1);
    XInHandleStream in(HandleOf(w.Bytes()));
    EXPECT_THROW(XReanimator::Get().ReadObject(in), XDomainException);
    EXPECT_THROW(XReanimator::Get().CreateObject(kNever), XDomainException);
    EXPECT_EQ(gLiveNotes, 0);
}

TEST_F(XReanimatorTest, TruncatedRecordYieldsNoObjectAndDeletesThePartlyBuiltOne) {
    TestNote note(nullptr);
    note.name = "a name long enough to cut";
    const std::vector<uint8_t> whole = BytesOf(Written(note));
    // Cut inside the name, inside the number, inside the class code, and an empty record.
    for (size_t keep : {whole.size() - 3, size_t{10}, size_t{6}, size_t{4}}) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
        XInHandleStream in(HandleOf(cut));
        // Is 1, for the note above. A note left over from a failed read would raise the count.
        const int before = gLiveNotes;
        EXPECT_EQ(XReanimator::Get().ReadObject(in), nullptr) << "kept " << keep;
        EXPECT_EQ(gLiveNotes, before) << "kept " << keep;
    }
}

TEST_F(XReanimatorTest, SwappingStreamReadsARecordOfTheOtherByteOrder) {
    testsupport::ByteWriter w;
    w.U8(0).U8(1).U16BE(2); // header written on a big-endian machine
    w.U32BE(kNote).I32BE(1).I32BE(-12);
    // The length 4 covers the three letters and the closing zero.
    w.I32BE(4).Str("Bay").U8(0);
    XInHandleStream in(HandleOf(w.Bytes()));
    std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
    auto *note = dynamic_cast<TestNote *>(object.get());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->number, -12);
    EXPECT_STREQ(note->name.CStr(), "Bay");
}

TEST_F(XReanimatorTest, ReadIntoFillsAnExistingObjectAndStopsQuietlyAtTheEnd) {
    TestNote source(nullptr);
    source.number = 9;
    source.name = "Kite";
    XOutHandleStream out;
    // Calls WriteTo directly, so the stream carries no class code. ReadInto needs none, as the
    // caller supplies the object.
    source.WriteTo(out);
    std::vector<uint8_t> bytes = BytesOf(out.GetHandle());

    TestNote target(nullptr);
    XInHandleStream in(HandleOf(bytes));
    XReanimator::Get().ReadInto(in, target);
    EXPECT_EQ(target.number, 9);
    EXPECT_STREQ(target.name.CStr(), "Kite");

    // Cuts into the name, the last thing written, so the number is still complete.
    bytes.resize(bytes.size() - 2);
    TestNote partial(nullptr);
    XInHandleStream cut(HandleOf(bytes));
    EXPECT_NO_THROW(XReanimator::Get().ReadInto(cut, partial));
    EXPECT_EQ(partial.number, 9) << "what was read before the end stays";
}

TEST_F(XReanimatorTest, ResourceFormFailsBeforeReadingWhenTheResourceIsMissing) {
    // Without a copier there is no way to fetch a resource, so the call has to throw. The copier
    // is global, which is why the previous one is put back at the end.
    const auto previous = XInHandleStream::SetResourceCopier(nullptr);
    EXPECT_THROW(XReanimator::Get().ReadObjectFromResource(MakeFourCharCode("LAYO"), 1),
                 CResourceException);
    XInHandleStream::SetResourceCopier(previous);
}

// A type of its own, so that the cast below can tell which creator built the object.
class StockPane : public TestNote {
public:
    using TestNote::TestNote;
    uint32_t GetClassCode() const override { return MakeFourCharCode("Pane"); }
};

TEST_F(XReanimatorTest, StandardClassesRegisterTheInstalledCreatorsOnce) {
    // kNote is not one of the standard classes, so no creator can be set for it, not even a null
    // one.
    EXPECT_THROW(XReanimator::SetStandardCreator(kNote, nullptr), XDomainException);
    XReanimator::SetStandardCreator(MakeFourCharCode("Pane"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new ZCreatorFunctor<StockPane>);
    });
    XReanimator::Get().RegisterStandardClasses();
    // The repeated call must pass over codes that are already registered.
    XReanimator::Get().RegisterStandardClasses();
    std::unique_ptr<XStreamable> pane = XReanimator::Get().CreateObject(MakeFourCharCode("Pane"));
    EXPECT_NE(dynamic_cast<StockPane *>(pane.get()), nullptr);
    EXPECT_FALSE(XReanimator::Get().IsRegistered(MakeFourCharCode("Butn")))
        << "a stock class whose layer installed no creator stays unregistered";
    // The installed creator is global state; null removes it for the tests that follow.
    XReanimator::SetStandardCreator(MakeFourCharCode("Pane"), nullptr);
}

} // namespace
