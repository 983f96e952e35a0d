/*
 * Makes a population of people from a seed and a list of wishes, and encodes it as a run of
 * variable-length records. ReadOptions turns text into Options; Generate draws a person for each
 * place, lays fixed people and areas over them, then adjusts attributes to the answers and, if
 * asked, ties best friends to record offsets; Write encodes the result. One Draw runs through all
 * of Generate, so the number and order of draws decide what a seed yields. The offsets LinkFriends
 * works out hold only if the people are then written in the same order with names and padding
 * unchanged.
 */
#include "tools/poplib/PopulationWriter.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace population {

namespace {

// A 32-bit xorshift: small, fast and the same everywhere.
class Draw {
public:
    // Shifts and exclusive ors can never lead out of a zero state, so seed 0 is replaced by a
    // constant.
    explicit Draw(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    // Seed 1 gives 8193 after the first step, still 8193 after the second and 270369 after the
    // third, which is both the result and the next state.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 1 to n.
    uint8_t From1(uint32_t n) { return static_cast<uint8_t>(Next() % n + 1); }

private:
    uint32_t state_;
};

constexpr int32_t kTypeCount = 41;
// How many values each attribute offers in a generated population.
constexpr std::array<uint32_t, kAttributeCount> kValueCounts = {4, 5, 4, 3, 5, 4, 6,
                                                                4, 3, 5, 4, 4, 5};
// Names are picked by remainder, so a change in the length of either table gives other names for
// the same seed. A change in the length of a name moves the records after it.
constexpr const char *kFirstNames[] = {
    "Ada",  "Bram", "Cora", "Dell", "Edda", "Finn", "Gwen", "Hal",  "Ivy", "Jude", "Kit",  "Lena",
    "Milo", "Nell", "Otto", "Pia",  "Quin", "Rosa", "Sol",  "Tess", "Ugo", "Vera", "Wren", "Yara"};
constexpr const char *kLastNames[] = {
    "Ash",  "Birch", "Cole",  "Dune", "Elm",  "Fern",   "Gale", "Heath", "Inch",  "Jay",  "Kestrel",
    "Lark", "Moss",  "North", "Oak",  "Pike", "Quarry", "Reed", "Stone", "Thorn", "Vale", "West"};

// Stands in a person's bestFriend between MakePerson and LinkFriends, which swaps it for the start
// of a record.
constexpr uint32_t kOtherFriend = 0xFFFFFFFFu;

Person MakePerson(Draw &draw, bool friendsAtRecords) {
    Person person;
    for (uint8_t &feature : person.features) {
        feature = draw.From1(4);
    }
    // Replaces the 1 to 4 the loop above has just drawn for this feature. Leaving that draw out
    // would shift all later ones.
    person.features[kTypeFeature] = draw.From1(kTypeCount);
    for (size_t i = 0; i < kAttributeCount; ++i) {
        person.attributes[i] = draw.From1(kValueCounts[i]);
    }
    // Six in ten are friends of a suspect; the others of someone the mysteries never name.
    if (draw.Next() % 10 < 6) {
        person.bestFriend = kSuspectCodes[draw.Next() % kSuspectCodes.size()];
    } else if (friendsAtRecords) {
        person.bestFriend = kOtherFriend; // a record's offset, once the records are laid out
    } else {
        // Draws a five-digit code again until it is no suspect's. This uses draws that the branch
        // above does not, so with friendsAtRecords a seed gives different people from here on.
        do {
            person.bestFriend = 10000 + draw.Next() % 90000;
        } while (std::find(kSuspectCodes.begin(), kSuspectCodes.end(), person.bestFriend) !=
                 kSuspectCodes.end());
    }
    person.name = std::string(kFirstNames[draw.Next() % std::size(kFirstNames)]) + " " +
                  kLastNames[draw.Next() % std::size(kLastNames)];
    return person;
}

size_t RecordSize(const Person &person) {
    // Must agree with what EncodeRecord writes: kFixedBytes has to cover the number, features,
    // attributes, friend code and length byte, and the 1 is the zero after the name. Otherwise the
    // offsets in LinkFriends point into the middle of records.
    return kFixedBytes + person.name.size() + 1 + person.padding;
}

// Makes each answer's person meet it, then moves everyone else off every answer: the first
// attribute 1-13 condition of an answer a person meets takes the next value. Nobody is moved
// onto an answer, since a move is only ever away from the answer that caused it and is checked
// again against all of them.
// The value an area gives the attribute (1 to 13) at a place, or 0 when no area pins it.
int32_t PinnedValue(const std::vector<Area> &areas, int32_t place, int32_t attribute) {
    // Where areas overlap, the first in the list wins. 0 can mean "not pinned" because ReadOptions
    // accepts only area values from 1 up.
    for (const Area &area : areas) {
        if (area.attribute == attribute && area.Holds(place)) {
            return area.value;
        }
    }
    return 0;
}

// Works in two passes: all the answers' people are settled and marked first, so that the second
// pass knows whom it must not move.
void KeepAnswersUnique(std::vector<Person> &people, const std::vector<Answer> &answers,
                       const std::vector<Area> &areas) {
    std::vector<bool> culprit(people.size(), false);
    for (const Answer &answer : answers) {
        // ReadOptions checks a position only against the largest population, so an answer at 100
        // gets here even when the count is 100 and the last place is 99.
        if (answer.position < 0 || answer.position >= static_cast<int32_t>(people.size())) {
            throw std::runtime_error("an answer's person is outside the population");
        }
        Person &person = people[static_cast<size_t>(answer.position)];
        for (const auto &[attribute, value] : answer.conditions) {
            if (attribute >= 1 && attribute <= kAttributeCount) {
                const int32_t pinned = PinnedValue(areas, answer.position, attribute);
                if (pinned != 0 && pinned != value) {
                    throw std::runtime_error("the answer at " + std::to_string(answer.position) +
                                             " asks attribute " + std::to_string(attribute) +
                                             " for a value its area does not give");
                }
                person.attributes[static_cast<size_t>(attribute - 1)] = static_cast<uint8_t>(value);
            } else {
                // The value counts suspects from 1 and is used as an index without a check here;
                // ReadOptions lets through only 1 to 6.
                person.bestFriend = kSuspectCodes[static_cast<size_t>(value - 1)];
            }
        }
        culprit[static_cast<size_t>(answer.position)] = true;
    }
    for (size_t i = 0; i < people.size(); ++i) {
        if (culprit[i]) {
            continue;
        }
        for (int32_t pass = 0; pass < 64; ++pass) {
            const auto met = std::find_if(answers.begin(), answers.end(),
                                          [&](const Answer &a) { return Meets(people[i], a); });
            if (met == answers.end()) {
                break;
            }
            // An attribute the person's area pins cannot move them off.
            const auto place = static_cast<int32_t>(i);
            const auto byte =
                std::find_if(met->conditions.begin(), met->conditions.end(), [&](const auto &c) {
                    return c.first <= kAttributeCount && PinnedValue(areas, place, c.first) == 0;
                });
            // Comes up only when someone else really meets the answer. An answer made of a best
            // friend alone, for instance, gives a bystander nothing that can be changed.
            if (byte == met->conditions.end()) {
                throw std::runtime_error("an answer needs an attribute from 1 to 13 that the "
                                         "areas leave free");
            }
            // Steps to the next value and wraps round: with four values 3 becomes 4 and 4 becomes
            // 1. Each attribute has at least three values, so the step leaves the one the answer
            // asks for.
            uint8_t &value = people[i].attributes[static_cast<size_t>(byte->first - 1)];
            value = static_cast<uint8_t>(
                value % kValueCounts[static_cast<size_t>(byte->first - 1)] + 1);
        }
    }
}

// Pads name fields so that a record starts at each suspect's code, then gives the generated
// people who are no suspect's friend the start of some record.
void LinkFriends(std::vector<Person> &people, Draw &draw) {
    // Sorted because the walk below meets the codes in rising order and never goes back.
    std::vector<uint32_t> targets(kSuspectCodes.begin(), kSuspectCodes.end());
    std::sort(targets.begin(), targets.end());
    size_t next = 0;
    uint32_t at = 0;
    std::vector<uint32_t> starts;
    for (size_t i = 0; i < people.size(); ++i) {
        starts.push_back(at);
        const auto end = static_cast<uint32_t>(at + RecordSize(people[i]));
        while (next < targets.size() && targets[next] < end) {
            ++next; // already passed: the record it falls in cannot move any more
        }
        // The next suspect's code falls within the following record, so this one is stretched
        // until that record starts on the code. If this record ends at 995, the next takes 40
        // bytes and the code is 1010, the gap is 15. The last person has no following record to
        // move.
        if (next < targets.size() && i + 1 < people.size() &&
            targets[next] < end + RecordSize(people[i + 1])) {
            const uint32_t gap = targets[next] - end;
            // The name, its zero and the padding share a field whose length EncodeRecord stores in
            // one byte.
            if (people[i].name.size() + 1 + people[i].padding + gap > 255) {
                throw std::runtime_error("a suspect's code cannot be made a record start");
            }
            people[i].padding = static_cast<uint8_t>(people[i].padding + gap);
            ++next;
        }
        // The size is taken anew, as the padding may just have grown.
        at = static_cast<uint32_t>(at + RecordSize(people[i]));
    }
    // The walk passes over a code it cannot reach without a word, for instance when two codes fall
    // within one record, so each is checked here. The starts rise from record to record, as the
    // binary search requires.
    for (uint32_t code : kSuspectCodes) {
        if (!std::binary_search(starts.begin(), starts.end(), code)) {
            throw std::runtime_error("the population is too small for the suspects' codes");
        }
    }
    // Runs once all starts are final. A friend code has a fixed width, so filling it in moves no
    // record.
    for (Person &person : people) {
        if (person.bestFriend != kOtherFriend) {
            continue;
        }
        do {
            person.bestFriend = starts[draw.Next() % starts.size()];
        } while (std::find(kSuspectCodes.begin(), kSuspectCodes.end(), person.bestFriend) !=
                 kSuspectCodes.end());
    }
}

} // namespace

// All conditions must hold, so an answer without conditions would be met by everyone; ReadOptions
// refuses such a line. An attribute outside 1 to 13 is taken as a question about the best friend,
// with the value counting suspects from 1: value 3 means kSuspectCodes[2]. A value outside that
// table is simply not met.
bool Meets(const Person &person, const Answer &answer) {
    for (const auto &[attribute, value] : answer.conditions) {
        if (attribute >= 1 && attribute <= kAttributeCount) {
            if (person.attributes[static_cast<size_t>(attribute - 1)] != value) {
                return false;
            }
        } else if (value < 1 || value > static_cast<int32_t>(kSuspectCodes.size()) ||
                   person.bestFriend != kSuspectCodes[static_cast<size_t>(value - 1)]) {
            return false;
        }
    }
    return true;
}

std::vector<Person> Generate(const Options &options) {
    Draw draw(options.seed);
    std::vector<Person> people;
    // Options need not come from ReadOptions, so the count is limited here as well; a negative one
    // gives an empty population.
    const int32_t count = std::clamp(options.count, 0, kMaxPeople);
    people.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Drawn for every place, so a fixed person changes none of the others.
        Person person = MakePerson(draw, options.friendsAtRecords);
        const auto fixed = options.fixed.find(i);
        const bool placed = fixed != options.fixed.end();
        if (placed) {
            person = fixed->second;
        }
        for (int32_t attribute = 1; attribute <= kAttributeCount; ++attribute) {
            const int32_t pinned = PinnedValue(options.areas, i, attribute);
            uint8_t &value = person.attributes[static_cast<size_t>(attribute - 1)];
            // A drawn person quietly takes the area's value, but a fixed one was spelled out by
            // the options, so a clash there is an error.
            if (pinned != 0 && placed && value != pinned) {
                throw std::runtime_error("the person at " + std::to_string(i) + " has attribute " +
                                         std::to_string(attribute) + " other than its area gives");
            }
            if (pinned != 0) {
                value = static_cast<uint8_t>(pinned);
            }
        }
        people.push_back(person);
    }
    // Follows the areas, because an answer's person may only get values its area allows and nobody
    // may be moved off a pinned value.
    if (!options.answers.empty()) {
        KeepAnswersUnique(people, options.answers, options.areas);
    }
    // Comes last: it draws from the same sequence after all the people are made, and it leaves
    // alone any best friend that an answer has set by now.
    if (options.friendsAtRecords) {
        LinkFriends(people, draw);
    }
    return people;
}

std::vector<uint8_t> EncodeRecord(int32_t position, const Person &person) {
    if (person.name.size() > 254) {
        throw std::invalid_argument("a population name is longer than 254 characters");
    }
    // Numbers start at 1 and are stored with the high byte first: position 299 is number 300,
    // bytes 01 2C.
    const auto number = static_cast<uint16_t>(position + 1);
    std::vector<uint8_t> record;
    record.reserve(kFixedBytes + person.name.size() + 1);
    record.push_back(static_cast<uint8_t>(number >> 8));
    record.push_back(static_cast<uint8_t>(number));
    record.insert(record.end(), person.features.begin(), person.features.end());
    record.insert(record.end(), person.attributes.begin(), person.attributes.end());
    for (int shift = 24; shift >= 0; shift -= 8) {
        record.push_back(static_cast<uint8_t>(person.bestFriend >> shift));
    }
    // The check at the top covers the name alone, where 254 characters and the zero just fill 255
    // bytes. This one adds the padding.
    if (person.name.size() + 1 + person.padding > 255) {
        throw std::invalid_argument("a population name field is longer than 255 bytes");
    }
    // Counts the name, its zero and the padding: "Ada Ash" with 15 bytes of padding gives 7 + 1 +
    // 15 = 23. The name still ends at the first zero, and the length leads on to the next record.
    record.push_back(static_cast<uint8_t>(person.name.size() + 1 + person.padding));
    record.insert(record.end(), person.name.begin(), person.name.end());
    record.push_back(0);
    record.insert(record.end(), person.padding, 0);
    return record;
}

std::vector<uint8_t> Write(const std::vector<Person> &people) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < people.size(); ++i) {
        // The index becomes the record's number, so the order of the vector is part of the data.
        const std::vector<uint8_t> record = EncodeRecord(static_cast<int32_t>(i), people[i]);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Reads one entry a line, in any order. A later "seed" or "count" replaces an earlier one, as does
// a later "person" at the same position, while answers and areas add up. Each line is checked by
// itself; clashes between lines, such as an answer against an area, come out in Generate.
Options ReadOptions(const std::string &text) {
    Options options;
    std::istringstream lines(text);
    std::string line;
    int32_t lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') {
            continue;
        }
        // Always throws, so the code after a failed check can rely on the values being in range.
        const auto fail = [&](const std::string &why) {
            throw std::runtime_error(std::to_string(lineNumber) + ": " + why);
        };
        if (word == "seed") {
            if (!(words >> options.seed)) {
                fail("\"seed\" wants a number");
            }
        } else if (word == "count") {
            if (!(words >> options.count) || options.count < 0 || options.count > kMaxPeople) {
                fail("\"count\" wants a number from 0 to 3125");
            }
        } else if (word == "person") {
            int32_t position = 0;
            int32_t type = 0;
            Person person;
            // Checked against the largest population and not the count, which may follow on a
            // later line. Generate never looks up a fixed person beyond the count.
            if (!(words >> position >> type >> person.bestFriend) || position < 0 ||
                position >= kMaxPeople || type < 1 || type > kTypeCount) {
                fail("\"person\" wants a position 0-3124, a type 1-41 and a best friend");
            }
            person.features[kTypeFeature] = static_cast<uint8_t>(type);
            for (uint8_t &attribute : person.attributes) {
                // Read as a 32-bit number first, since >> into a uint8_t would take a single
                // character. Values up to 127 are allowed, more than generated people are ever
                // given.
                int32_t value = 0;
                if (!(words >> value) || value < 1 || value > 127) {
                    fail("\"person\" wants 13 attribute values from 1 to 127");
                }
                attribute = static_cast<uint8_t>(value);
            }
            // The name is the rest of the line, spaces included. With nothing left to read it
            // stays empty and is refused below.
            std::getline(words >> std::ws, person.name);
            if (person.name.empty() || person.name.size() > 254) {
                fail("\"person\" wants a name of 1 to 254 characters");
            }
            options.fixed[position] = person;
        } else if (word == "answer") {
            Answer answer;
            if (!(words >> answer.position) || answer.position < 0 ||
                answer.position >= kMaxPeople) {
                fail("\"answer\" wants a position 0-3124");
            }
            int32_t attribute = 0;
            // Takes pairs to the end of the line: "answer 120 1 3 15 2" asks that the person at
            // 120 have value 3 for attribute 1 and the second suspect as best friend. Values are
            // held to the generated range, on which the wrap in KeepAnswersUnique depends.
            while (words >> attribute) {
                int32_t value = 0;
                if (!(words >> value) ||
                    !((attribute >= 1 && attribute <= kAttributeCount && value >= 1 &&
                       value <= static_cast<int32_t>(
                                    kValueCounts[static_cast<size_t>(attribute - 1)])) ||
                      (attribute == 15 && value >= 1 && value <= 6))) {
                    fail("\"answer\" wants pairs of an attribute 1-13 with one of its values, "
                         "or 15 with a suspect 1-6");
                }
                answer.conditions.emplace_back(attribute, value);
            }
            if (answer.conditions.empty()) {
                fail("\"answer\" wants at least one condition");
            }
            options.answers.push_back(std::move(answer));
        } else if (word == "area") {
            Area area;
            // The attribute is tested before it serves as an index into kValueCounts. The cells
            // include both ends, and the row limit rounds up: (3125 + 99) / 100 gives 32 rows, the
            // last one only partly filled.
            if (!(words >> area.attribute >> area.value >> area.left >> area.top >> area.right >>
                  area.bottom) ||
                area.attribute < 1 || area.attribute > kAttributeCount || area.value < 1 ||
                area.value >
                    static_cast<int32_t>(kValueCounts[static_cast<size_t>(area.attribute - 1)]) ||
                area.left < 0 || area.left > area.right || area.right >= kMapColumns ||
                area.top < 0 || area.top > area.bottom ||
                area.bottom >= (kMaxPeople + kMapColumns - 1) / kMapColumns) {
                fail("\"area\" wants an attribute 1-13 with one of its values, then the cells "
                     "LEFT TOP RIGHT BOTTOM within the map's 100 columns and 32 rows");
            }
            options.areas.push_back(area);
        } else if (word == "friends") {
            std::string what;
            if (!(words >> what) || what != "records") {
                fail("\"friends\" wants \"records\"");
            }
            options.friendsAtRecords = true;
        } else {
            fail("unknown word \"" + word + "\"");
        }
    }
    return options;
}

} // namespace population
