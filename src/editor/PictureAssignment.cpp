#include "editor/PictureAssignment.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string_view>

#include "engine/core/Log.h"

namespace editor {
namespace {

constexpr int SET_CODE_STEP = 100;

void Refuse(const std::string& why) { engine::Log::Error("PictureAssignment: nothing dealt: " + why); }

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<PictureAssignment::Cell> ParseKey(std::string_view key) {
    PictureAssignment::Cell cell{};
    std::size_t from = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t bar = axis < 2 ? key.find('_', from) : key.size();
        if (bar == std::string_view::npos) return std::nullopt;
        const auto value = ParseInt(key.substr(from, bar - from));
        if (!value) return std::nullopt;
        cell[axis] = *value;
        from = bar + 1;
    }
    return cell;
}

}  // namespace

PictureAssignment::SeedSource PictureAssignment::ClockSeed() {
    return [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
    };
}

PictureAssignment::SeedSource PictureAssignment::FixedSeed(std::uint32_t seed) {
    return [seed] { return seed; };
}

PictureAssignment::PictureAssignment(SeedSource seeds) : m_seeds(std::move(seeds)) {}

std::string PictureAssignment::CellKey(const Cell& cell) {
    return std::to_string(cell[0]) + "_" + std::to_string(cell[1]) + "_" + std::to_string(cell[2]);
}

int PictureAssignment::Distance(const Cell& a, const Cell& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

std::vector<int> PictureAssignment::GetRandom(int n, int k, int start, DealRandom& generator) {
    std::vector<int> pool(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(std::max(k, 0)));
    for (int j = 0; j < k && !pool.empty(); ++j) {
        const int idx = generator.uniform(start, n - 1 - j);
        if (idx < 0 || idx >= static_cast<int>(pool.size())) break;
        drawn.push_back(pool[static_cast<std::size_t>(idx)]);
        pool.erase(pool.begin() + idx);
    }
    return drawn;
}

bool PictureAssignment::Check(const Input& input) const {
    if (input.iDisLevel < 1 || input.iDisLevel > DIS_LEVEL_COUNT) {
        Refuse("difficulty " + std::to_string(input.iDisLevel) + " is outside 1.." + std::to_string(DIS_LEVEL_COUNT));
        return false;
    }
    if (input.cellKeys.empty()) {
        Refuse("no blocks are placed");
        return false;
    }
    std::set<Cell> seen;
    for (const std::string& key : input.cellKeys) {
        const auto cell = ParseKey(key);
        if (!cell) {
            Refuse("the block key \"" + key + "\" is not three integers joined by \"_\"");
            return false;
        }
        if (!seen.insert(*cell).second) {
            Refuse("two blocks are placed on " + key);
            return false;
        }
    }
    long long pairs = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        const auto& counts = input.pairCounts[s];
        // The last sprite of a set is never drawn, so a set yields one picture fewer than it has.
        const int usable = input.spriteCounts[s] - 1;
        if (static_cast<long long>(counts.size()) > std::max(usable, 0)) {
            Refuse("set " + std::to_string(s) + " is asked for " + std::to_string(counts.size()) +
                   " pictures but can give at most " + std::to_string(std::max(usable, 0)));
            return false;
        }
        for (int count : counts) {
            if (count < 1) {
                Refuse("set " + std::to_string(s) + " has a picture with " + std::to_string(count) + " pairs");
                return false;
            }
            pairs += count;
        }
    }
    if (pairs * 2 != static_cast<long long>(input.cellKeys.size())) {
        Refuse(std::to_string(pairs) + " pairs cannot cover " + std::to_string(input.cellKeys.size()) + " blocks");
        return false;
    }
    return true;
}

std::optional<PictureAssignment::Result> PictureAssignment::CreateFinishedProduct(const Input& input) {
    if (!Check(input)) return std::nullopt;
    iDisLevel = input.iDisLevel;
    m_cellKeys = input.cellKeys;

    listAllCardNum.clear();
    listAllCardNum1.clear();
    listAllCardNum2.clear();
    SelectNeedCard(input);
    InitAllCardNum();

    Result result;
    iCardIndex = 1;
    iFindCount = 0;
    iDifficultylevel = 0;
    if (iDisLevel >= RANDOM_DIS_LEVEL) {
        RandColor();
        for (const CardInfo& card : listCardInfo) {
            result.listFinalCardPos.push_back(m_listPos[static_cast<std::size_t>(card.iPosition)]);
            result.listCardColor.push_back(card.iId);
        }
    } else {
        GetListCardInfo();
        for (const CardInfo& card : listCardInfo) {
            result.listFinalCardPos.push_back(m_listPos[static_cast<std::size_t>(card.iPosition)]);
            result.listCardColor.push_back(card.iId > 0 ? listNeedCard[static_cast<std::size_t>(card.iId - 1)] + 1 : 0);
        }
    }
    return result;
}

void PictureAssignment::SelectNeedCard(const Input& input) {
    listAllCardNum = input.pairCounts[0];
    listAllCardNum1 = input.pairCounts[1];
    listAllCardNum2 = input.pairCounts[2];
    listNeedCard.clear();
    DealRandom generator(NextSeed());
    for (int s = 0; s < 3; ++s) {
        const int n = input.spriteCounts[static_cast<std::size_t>(s)] + SET_CODE_STEP * s;
        const int k = static_cast<int>(input.pairCounts[static_cast<std::size_t>(s)].size());
        for (int chosen : GetRandom(n, k, SET_CODE_STEP * s, generator)) {
            engine::Log::Info("PictureAssignment: picture " + std::to_string(chosen + 1) + " chosen");
            listNeedCard.push_back(chosen);
        }
    }
}

void PictureAssignment::InitAllCardNum() {
    iAllCard3DNum.clear();
    for (const auto* list : {&listAllCardNum, &listAllCardNum1, &listAllCardNum2}) {
        iAllCard3DNum.insert(iAllCard3DNum.end(), list->begin(), list->end());
    }
}

void PictureAssignment::StartDealing() {
    m_listPos.clear();
    listAllCard3DPos.clear();
    listAllCardNum.clear();
    listAllCardNum1.clear();
    listAllCardNum2.clear();
    m_pathRandom.emplace(NextSeed());
    for (const std::string& key : m_cellKeys) listAllCard3DPos.push_back(*ParseKey(key));
    m_listPos = listAllCard3DPos;
    listCardInfo.assign(m_listPos.size(), CardInfo{});
    for (std::size_t i = 0; i < listCardInfo.size(); ++i) listCardInfo[i].iPosition = static_cast<int>(i);
    m_iUnassigned = static_cast<int>(listCardInfo.size());
    m_blocksOfPicture.assign(iAllCard3DNum.size() + 1, {});
    m_sortedDistances.assign(m_listPos.size(), std::nullopt);
}

void PictureAssignment::RandColor() {
    StartDealing();
    std::vector<int> codes;
    for (std::size_t k = 0; k < listNeedCard.size(); ++k) {
        codes.insert(codes.end(), static_cast<std::size_t>(2 * iAllCard3DNum[k]), listNeedCard[k] + 1);
    }
    const int n = static_cast<int>(codes.size());
    const std::vector<int> perm = GetRandom(n, n, 0, *m_pathRandom);
    for (std::size_t i = 0; i < listCardInfo.size() && i < perm.size(); ++i) {
        listCardInfo[i].iId = codes[static_cast<std::size_t>(perm[i])];
    }
    m_iUnassigned = 0;
}

void PictureAssignment::GetListCardInfo() {
    StartDealing();
    const int seed = m_pathRandom->uniform(0, static_cast<int>(m_listPos.size()));
    InitCard3DContent();
    ChangeCardIndex(seed);
}

void PictureAssignment::InitCard3DContent() {
    for (int& count : iAllCard3DNum) count *= 2;
}

void PictureAssignment::ChangeCardIndex(int block) { Grow(Frame{Frame::Kind::ChangeCardIndex, block}); }

void PictureAssignment::FindPos() { Grow(Frame{Frame::Kind::FindPos}); }

std::optional<int> PictureAssignment::GetInitCardInfo() {
    if (ListCardInfoInitEnd()) return std::nullopt;
    if (iDisLevel <= 3) {
        for (const CardInfo& card : listCardInfo) {
            if (card.iId == 0) return card.iPosition;
        }
        return std::nullopt;
    }
    std::vector<int> free;
    for (const CardInfo& card : listCardInfo) {
        if (card.iId == 0) free.push_back(card.iPosition);
    }
    DealRandom generator(NextSeed());
    return free[static_cast<std::size_t>(generator.uniform(0, static_cast<int>(free.size())))];
}

void PictureAssignment::GivePicture(int block, int picture) {
    CardInfo& card = listCardInfo[static_cast<std::size_t>(block)];
    if (card.iId == 0) --m_iUnassigned;
    card.iId = picture;
    m_blocksOfPicture[static_cast<std::size_t>(picture)].push_back(block);
}

bool PictureAssignment::TakeFromCurrentPicture() { return --iAllCard3DNum[static_cast<std::size_t>(iCardIndex - 1)] > 0; }

// Every pass that places a block starts a nested pass, and a pass that places none starts another
// with a nearer target, so the calls nest about once per block and difficulty step: thousands deep
// on a big shape. They run here on a heap stack of frames, each resuming where its call returned,
// which gives the very same deal as the nested calls would.
void PictureAssignment::Grow(Frame first) {
    std::vector<Frame> stack{first};
    const int pictures = static_cast<int>(iAllCard3DNum.size());
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.kind == Frame::Kind::ChangeCardIndex) {
            switch (frame.stage) {
                case 0: {
                    if (ListCardInfoInitEnd() || iCardIndex > pictures) {
                        stack.pop_back();
                        break;
                    }
                    GivePicture(frame.block, iCardIndex);
                    if (TakeFromCurrentPicture()) {
                        frame.stage = 2;
                        stack.push_back(Frame{Frame::Kind::FindPos});
                        break;
                    }
                    ++iCardIndex;
                    if (ListCardInfoInitEnd()) {
                        stack.pop_back();
                        break;
                    }
                    const int seed = *GetInitCardInfo();
                    frame.stage = 1;
                    stack.push_back(Frame{Frame::Kind::ChangeCardIndex, seed});
                    break;
                }
                case 1:
                    frame.stage = 2;
                    stack.push_back(Frame{Frame::Kind::FindPos});
                    break;
                default: stack.pop_back(); break;
            }
            continue;
        }

        // FindPos. Stage 1 looks for the next block of the pass; stage 2 resumes after a seed was
        // planted for it; stage 3 ends the pass.
        if (frame.stage == 0) {
            if (ListCardInfoInitEnd()) {
                stack.pop_back();
                continue;
            }
            frame.next = 0;
            frame.stage = 1;
        }
        if (frame.stage == 1) {
            int f = frame.next;
            while (f < static_cast<int>(listCardInfo.size()) && listCardInfo[static_cast<std::size_t>(f)].iId != 0) ++f;
            if (f >= static_cast<int>(listCardInfo.size())) {
                frame.stage = 3;
                continue;
            }
            frame.block = f;
            frame.next = f + 1;
            frame.target = GetDifficultylevel(f);
            iDifficultylevel = frame.target;
            if (frame.target == 0) {
                frame.stage = 2;
                stack.push_back(Frame{Frame::Kind::ChangeCardIndex, *GetInitCardInfo()});
                continue;
            }
        } else if (frame.stage == 2) {
            frame.stage = 1;
            if (listCardInfo[static_cast<std::size_t>(frame.block)].iId != 0) continue;
        } else if (frame.stage == 3) {
            if (ListCardInfoInitEnd()) {
                stack.pop_back();
            } else {
                ++iFindCount;
                frame.stage = 4;
                stack.push_back(Frame{Frame::Kind::FindPos});
            }
            continue;
        } else {
            stack.pop_back();
            continue;
        }

        // The block of this pass is tried against the picture being grown.
        frame.stage = 1;
        if (!IsExistPos(GetListDistance(frame.block), frame.target)) continue;
        iFindCount = 0;
        GivePicture(frame.block, iCardIndex);
        if (!TakeFromCurrentPicture()) {
            ++iCardIndex;
            continue;
        }
        if (iCardIndex <= pictures) stack.push_back(Frame{Frame::Kind::FindPos});
    }
}

int PictureAssignment::GetDifficultylevel(int block) {
    const int level = iDisLevel - iFindCount;
    if (level < 0) return 0;
    auto& sorted = m_sortedDistances[static_cast<std::size_t>(block)];
    if (!sorted) {
        sorted = GetDictKey(GetDictDisLevel(block));
        BubbleSort(*sorted);
    }
    if (sorted->empty()) return 0;
    const float at = static_cast<float>(level) * static_cast<float>(sorted->size()) / 9.0f;
    return (*sorted)[static_cast<std::size_t>(at)];
}

PictureAssignment::DistanceDict PictureAssignment::GetDictDisLevel(int block) const {
    DistanceDict dict;
    const Cell& from = m_listPos[static_cast<std::size_t>(block)];
    for (const Cell& cell : m_listPos) {
        const int d = Distance(from, cell);
        if (d == 0) continue;
        auto it = std::find_if(dict.begin(), dict.end(), [d](const auto& entry) { return entry.first == d; });
        if (it == dict.end())
            dict.emplace_back(d, 1);
        else
            ++it->second;
    }
    return dict;
}

std::vector<int> PictureAssignment::GetDictKey(const DistanceDict& dict) {
    std::vector<int> keys;
    keys.reserve(dict.size());
    for (const auto& entry : dict) keys.push_back(entry.first);
    return keys;
}

void PictureAssignment::BubbleSort(std::vector<int>& values) {
    // A few dozen distinct distances at most: the plain sort is the clearest.
    for (std::size_t end = values.size(); end > 1; --end) {
        bool swapped = false;
        for (std::size_t i = 1; i < end; ++i) {
            if (values[i - 1] > values[i]) {
                std::swap(values[i - 1], values[i]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

std::vector<int> PictureAssignment::GetListDistance(int block) const {
    std::vector<int> distances;
    if (iCardIndex < 1 || iCardIndex >= static_cast<int>(m_blocksOfPicture.size())) return distances;
    const Cell& from = m_listPos[static_cast<std::size_t>(block)];
    for (int other : m_blocksOfPicture[static_cast<std::size_t>(iCardIndex)]) {
        distances.push_back(Distance(from, m_listPos[static_cast<std::size_t>(other)]));
    }
    return distances;
}

bool PictureAssignment::IsExistPos(const std::vector<int>& distances, int target) {
    bool hit = false;
    for (int d : distances) {
        if (d < target) return false;
        if (d == target) hit = true;
    }
    return hit;
}

}  // namespace editor
