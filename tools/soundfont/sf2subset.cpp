// Writes a SoundFont with only the presets some Standard MIDI files select,
// taken from a General MIDI SoundFont, so the synth holds a fraction of it.
//
// usage: sf2subset OUT.sf2 IN.sf2 TUNE.mid...
//
// A preset is (bank, program): the bank and program changes of each channel,
// and bank 0 program 0 for a channel that plays before any change. Samples are
// copied with the zero points a SoundFont needs after each; the 24-bit sample
// extension, if any, is dropped.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened is an error, while an empty file gives empty Bytes and is left
    // to the callers' size checks.
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// SoundFont numbers are little-endian. The top byte is widened to unsigned before the shift,
// because a plain int would be shifted into its sign bit for values from 0x80.
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
void put16(uint8_t *p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void put32(uint8_t *p, uint32_t v) { put16(p, uint16_t(v)), put16(p + 2, uint16_t(v >> 16)); }

// --- The presets the tunes select. ---

uint32_t varLength(const Bytes &d, size_t &i, size_t end)
{
    // Each byte gives seven bits, highest group first, and a clear top bit marks the last one:
    // 0x81 0x48 gives 1 * 128 + 72 = 200. i is left just past the number. Running into end, or a
    // fourth byte that still asks for more, throws.
    uint32_t v = 0;
    for (int n = 0; n < 4 && i < end; ++n) {
        const uint8_t b = d[i++];
        v = v << 7 | (b & 0x7f);
        if (!(b & 0x80))
            return v;
    }
    throw std::runtime_error("bad variable-length number");
}

void presetsOfTune(const char *path, std::set<std::pair<int, int>> *presets)
{
    const Bytes d = readFile(path);
    // 14 bytes are the chunk's id and length (8) plus the usual six bytes of header data.
    if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0)
        throw std::runtime_error(std::string(path) + " is no Standard MIDI file");
    // MIDI lengths are big-endian, so le32 does not serve here. A header length of 6 puts the
    // first track at 14.
    size_t i = 8 + (d[4] << 24 | d[5] << 16 | d[6] << 8 | d[7]);
    // This state belongs to the whole file, not to one track: tracks are read one after another,
    // and a program set in one still holds in the next. -1 means no program yet, which must stay
    // distinct from program 0.
    int bank[16] = {}, program[16];
    for (int &p : program)
        p = -1;
    while (i + 8 <= d.size()) {
        const size_t length = size_t(d[i + 4]) << 24 | d[i + 5] << 16 | d[i + 6] << 8 | d[i + 7];
        const bool track = std::memcmp(&d[i], "MTrk", 4) == 0;
        size_t j = i + 8;
        // A last chunk that claims more than the file holds is cut to the file's end.
        const size_t end = std::min(d.size(), j + length);
        // i moves on before the track is parsed, so the breaks below drop only the rest of this
        // track.
        i = end;
        if (!track)
            continue;
        uint8_t status = 0;
        while (j < end) {
            // The delta time is read only to step over it.
            varLength(d, j, end);
            if (j >= end)
                break;
            uint8_t b = d[j];
            if (b == 0xff) {
                // A meta event has a type byte between 0xff and its length.
                j += 2;
                j += varLength(d, j, end);
                continue;
            }
            if (b == 0xf0 || b == 0xf7) {
                ++j;
                j += varLength(d, j, end);
                continue;
            }
            // A byte without the top bit is already data, and the event reuses the last status
            // (running status), so j must not move for it.
            if (b & 0x80)
                status = b, ++j;
            const int kind = status & 0xf0, channel = status & 0x0f;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const size_t size = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
            if (j + size > end)
                break;
            // Controller 0 only records the bank; it takes effect at the channel's next program
            // change. Channel 9, the drum channel counted from 0, ignores it and uses bank 128,
            // where SoundFonts keep their drum kits.
            if (kind == 0xb0 && d[j] == 0)
                bank[channel] = d[j + 1];
            else if (kind == 0xc0)
                program[channel] = d[j], presets->insert({channel == 9 ? 128 : bank[channel], d[j]});
            else if (kind == 0x90 && program[channel] < 0)
                program[channel] = 0, presets->insert({channel == 9 ? 128 : 0, 0});
            j += size;
        }
    }
}

// --- The SoundFont's chunks. ---

struct Chunk
{
    // Points into the loaded file, which must outlive the Chunk and stay unchanged.
    const uint8_t *data;
    uint32_t size;
};

// The sub-chunks of a LIST chunk's body, by id.
std::map<std::string, Chunk> subChunks(const uint8_t *p, uint32_t size)
{
    std::map<std::string, Chunk> out;
    uint32_t i = 0;
    while (i + 8 <= size) {
        const uint32_t n = le32(p + i + 4);
        if (i + 8 + n > size)
            throw std::runtime_error("a chunk runs past its list");
        // An id that occurs twice keeps its last chunk.
        out[std::string(reinterpret_cast<const char *>(p + i), 4)] = {p + i + 8, n};
        // Chunks start at even offsets, so an odd length is followed by a pad byte that n does not
        // count: n = 5 advances by 14.
        i += 8 + n + (n & 1);
    }
    return out;
}

struct Table
{
    Chunk chunk;
    size_t record;
    // Includes the terminal record that ends each table; a partial record at the end is not
    // counted.
    size_t count() const { return chunk.size / record; }
    const uint8_t *at(size_t k) const
    {
        // Indexes come from the input file, so they are checked here rather than at each use.
        if (k >= count())
            throw std::runtime_error("an index points past its table");
        return chunk.data + k * record;
    }
};

void appendChunk(Bytes &out, const char *id, const Bytes &body)
{
    out.insert(out.end(), id, id + 4);
    uint8_t n[4];
    put32(n, uint32_t(body.size()));
    out.insert(out.end(), n, n + 4);
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is left out of the size written above, just as subChunks expects.
    if (body.size() & 1)
        out.push_back(0);
}

Bytes list(const char *type, const Bytes &chunks)
{
    // The four type letters are part of the LIST body and so count in its size.
    Bytes body(type, type + 4);
    body.insert(body.end(), chunks.begin(), chunks.end());
    return body;
}

void append(Bytes &to, const uint8_t *p, size_t n) { to.insert(to.end(), p, p + n); }

// The generators whose amount is an index, into inst for presets and into shdr for instruments.
// They must be renumbered; other amounts are copied as they are.
constexpr uint16_t GenInstrument = 41, GenSampleId = 53;

} // namespace

int main(int argc, char **argv)
try {
    if (argc < 4) {
        std::fprintf(stderr, "usage: sf2subset OUT.sf2 IN.sf2 TUNE.mid...\n");
        return 2;
    }
    std::set<std::pair<int, int>> wanted;
    for (int a = 3; a < argc; ++a)
        presetsOfTune(argv[a], &wanted);

    const Bytes sf = readFile(argv[2]);
    if (sf.size() < 12 || std::memcmp(sf.data(), "RIFF", 4) != 0 || std::memcmp(&sf[8], "sfbk", 4) != 0)
        throw std::runtime_error("not a SoundFont 2 file");
    // Stays empty if the input has no INFO list, and an empty one is then written.
    Chunk info{};
    // The three lists: INFO, sdta (the samples), pdta (presets, instruments, sample headers).
    std::map<std::string, Chunk> s, p;
    {
        uint32_t i = 12;
        while (i + 8 <= sf.size()) {
            const uint32_t n = le32(&sf[i + 4]);
            if (std::memcmp(&sf[i], "LIST", 4) == 0 && i + 12 <= sf.size()) {
                const std::string type(reinterpret_cast<const char *>(&sf[i + 8]), 4);
                const uint8_t *body = &sf[i + 12];
                // n counts the type letters that body has already passed, hence the 4. The size is
                // also limited to what the file holds.
                const uint32_t size = uint32_t(std::min<size_t>(n - 4, sf.size() - i - 12));
                if (type == "INFO")
                    info = {body, size};
                else if (type == "sdta")
                    s = subChunks(body, size);
                else if (type == "pdta")
                    p = subChunks(body, size);
            }
            i += 8 + n + (n & 1);
        }
    }
    // Checked up front, because the lookups with [] below would quietly create an empty chunk for
    // a missing id.
    for (const char *id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"})
        if (!p.count(id))
            throw std::runtime_error(std::string("no ") + id + " chunk");
    if (!s.count("smpl"))
        throw std::runtime_error("no 16-bit samples");
    const Table phdr{p["phdr"], 38}, pbag{p["pbag"], 4}, pmod{p["pmod"], 10}, pgen{p["pgen"], 4};
    const Table inst{p["inst"], 22}, ibag{p["ibag"], 4}, imod{p["imod"], 10}, igen{p["igen"], 4};
    const Table shdr{p["shdr"], 46};
    const Chunk smpl = s["smpl"];

    Bytes oPhdr, oPbag, oPmod, oPgen, oInst, oIbag, oImod, oIgen, oShdr, oSmpl;
    // Old index to new index. The order vectors hold the reverse, so map[order[n]] == n; both must
    // grow together.
    std::map<uint16_t, uint16_t> instMap, sampleMap;
    std::vector<uint16_t> instOrder, sampleOrder;

    // Copies the zones of one preset or instrument with their generators and
    // modulators, renumbering the reference each zone's generator makes.
    auto copyZones = [](const Table &bags, const Table &gens, const Table &mods, size_t firstBag, size_t endBag,
                        uint16_t refOper, std::map<uint16_t, uint16_t> &refMap, std::vector<uint16_t> &refOrder,
                        Bytes &oBag, Bytes &oGen, Bytes &oMod) {
        for (size_t b = firstBag; b < endBag; ++b) {
            uint8_t rec[4];
            // A bag stores only where its zone starts, and the next bag's start is its end. The
            // sizes must therefore be taken before this zone's records are appended: 48 bytes of
            // generators make this zone start at 12.
            put16(rec, uint16_t(oGen.size() / 4));
            put16(rec + 2, uint16_t(oMod.size() / 10));
            append(oBag, rec, 4);
            for (size_t g = le16(bags.at(b)); g < le16(bags.at(b + 1)); ++g) {
                uint8_t gen[4];
                std::memcpy(gen, gens.at(g), 4);
                if (le16(gen) == refOper) {
                    const uint16_t old = le16(gen + 2);
                    // The first use of an index gives it the next free number. References to 57,
                    // 12 and 57 again become 0, 1 and 0, with refOrder {57, 12}.
                    if (!refMap.count(old)) {
                        refMap[old] = uint16_t(refOrder.size());
                        refOrder.push_back(old);
                    }
                    put16(gen + 2, refMap[old]);
                }
                append(oGen, gen, 4);
            }
            for (size_t m = le16(bags.at(b) + 2); m < le16(bags.at(b + 1) + 2); ++m)
                append(oMod, mods.at(m), 10);
        }
    };

    std::set<std::pair<int, int>> found;
    // The last header is the terminal record, no preset; it only closes the bag range of the one
    // before.
    for (size_t k = 0; k + 1 < phdr.count(); ++k) {
        const uint8_t *h = phdr.at(k);
        const std::pair<int, int> id{le16(h + 22), le16(h + 20)};
        if (!wanted.count(id))
            continue;
        found.insert(id);
        uint8_t rec[38];
        std::memcpy(rec, h, 38);
        put16(rec + 24, uint16_t(oPbag.size() / 4));
        append(oPhdr, rec, 38);
        // The range ends where the next header of the input begins, whether or not that preset is
        // wanted.
        copyZones(pbag, pgen, pmod, le16(h + 24), le16(phdr.at(k + 1) + 24), GenInstrument, instMap, instOrder, oPbag,
                  oPgen, oPmod);
    }
    for (const auto &w : wanted)
        if (!found.count(w))
            std::fprintf(stderr, "sf2subset: warning: %s has no preset %d:%d\n", argv[2], w.first, w.second);

    // instOrder is complete once all presets are copied, and its order is the order of the output
    // records, which the renumbered generators rely on.
    for (size_t n = 0; n < instOrder.size(); ++n) {
        const uint16_t k = instOrder[n];
        uint8_t rec[22];
        std::memcpy(rec, inst.at(k), 22);
        put16(rec + 20, uint16_t(oIbag.size() / 4));
        append(oInst, rec, 22);
        copyZones(ibag, igen, imod, le16(inst.at(k) + 20), le16(inst.at(k + 1) + 20), GenSampleId, sampleMap,
                  sampleOrder, oIbag, oIgen, oImod);
    }

    // A stereo sample's partner comes along.
    for (size_t n = 0; n < sampleOrder.size(); ++n) {
        const uint8_t *h = shdr.at(sampleOrder[n]);
        const uint16_t type = le16(h + 44), link = le16(h + 42);
        // The 0x0e bits mark right, left and linked samples, and 0x8000 marks one in ROM. The
        // terminal header is refused as a partner.
        if ((type & 0x0e) && !(type & 0x8000) && !sampleMap.count(link) && size_t(link) + 1 < shdr.count()) {
            sampleMap[link] = uint16_t(sampleOrder.size());
            sampleOrder.push_back(link);
        }
    }
    for (uint16_t k : sampleOrder) {
        uint8_t rec[46];
        std::memcpy(rec, shdr.at(k), 46);
        // Positions count 16-bit points, not bytes, hence the factors of 2.
        const uint32_t start = le32(rec + 20), end = le32(rec + 24);
        if (start > end || size_t(end) * 2 > smpl.size)
            throw std::runtime_error("a sample lies outside the sample data");
        const uint32_t at = uint32_t(oSmpl.size() / 2);
        append(oSmpl, smpl.data + size_t(start) * 2, size_t(end - start) * 2);
        oSmpl.insert(oSmpl.end(), 46 * 2, 0);
        put32(rec + 20, at);
        put32(rec + 24, at + end - start);
        // Loop points are absolute, so they move with the sample: with start 1000, a loop start of
        // 1200 and at = 300, the new loop start is 500.
        put32(rec + 28, le32(rec + 28) - start + at);
        put32(rec + 32, le32(rec + 32) - start + at);
        const uint16_t link = le16(rec + 42);
        // Needs the finished sampleMap, which is why partners are gathered in a pass of their own.
        // A link to a sample not copied becomes 0.
        put16(rec + 42, sampleMap.count(link) ? sampleMap[link] : 0);
        append(oShdr, rec, 46);
    }

    // The terminal records.
    uint8_t eop[38] = {'E', 'O', 'P'};
    // Taken before the terminal bag is appended, so that the last preset's range ends at that bag
    // without including it. The bag likewise takes its indexes before the terminal generator and
    // modulator go in.
    put16(eop + 24, uint16_t(oPbag.size() / 4));
    append(oPhdr, eop, 38);
    uint8_t bag[4];
    put16(bag, uint16_t(oPgen.size() / 4)), put16(bag + 2, uint16_t(oPmod.size() / 10));
    append(oPbag, bag, 4);
    oPmod.insert(oPmod.end(), 10, 0);
    oPgen.insert(oPgen.end(), 4, 0);
    uint8_t eoi[22] = {'E', 'O', 'I'};
    put16(eoi + 20, uint16_t(oIbag.size() / 4));
    append(oInst, eoi, 22);
    put16(bag, uint16_t(oIgen.size() / 4)), put16(bag + 2, uint16_t(oImod.size() / 10));
    append(oIbag, bag, 4);
    oImod.insert(oImod.end(), 10, 0);
    oIgen.insert(oIgen.end(), 4, 0);
    uint8_t eos[46] = {'E', 'O', 'S'};
    append(oShdr, eos, 46);

    Bytes infoBody(info.data, info.data + info.size), sdtaBody, pdtaBody;
    appendChunk(sdtaBody, "smpl", oSmpl);
    const std::pair<const char *, Bytes *> parts[] = {{"phdr", &oPhdr}, {"pbag", &oPbag}, {"pmod", &oPmod},
                                                      {"pgen", &oPgen}, {"inst", &oInst}, {"ibag", &oIbag},
                                                      {"imod", &oImod}, {"igen", &oIgen}, {"shdr", &oShdr}};
    for (const auto &part : parts)
        appendChunk(pdtaBody, part.first, *part.second);
    Bytes body{'s', 'f', 'b', 'k'};
    appendChunk(body, "LIST", list("INFO", infoBody));
    appendChunk(body, "LIST", list("sdta", sdtaBody));
    appendChunk(body, "LIST", list("pdta", pdtaBody));
    Bytes out;
    appendChunk(out, "RIFF", body);

    // Written beside the target and renamed only when complete, so a failed write leaves an
    // existing OUT as it was.
    const std::string tmp = std::string(argv[1]) + ".part";
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    file.close();
    if (!file || std::rename(tmp.c_str(), argv[1]) != 0)
        throw std::runtime_error(std::string("cannot write ") + argv[1]);
    std::printf("sf2subset: %zu presets, %zu instruments, %zu samples, %zu kB\n", found.size(), instOrder.size(),
                sampleOrder.size(), out.size() / 1024);
    return 0;
} catch (const std::exception &e) {
    std::fprintf(stderr, "sf2subset: %s\n", e.what());
    return 1;
}
