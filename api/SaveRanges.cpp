#include "api/SaveRanges.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Zarn::Data::SaveRange {

namespace {

constexpr size_t kNamed = 3; // faults named in one message; the rest are counted

// Joins the faults found into one reason.
class Faults {
public:
    void Add(std::string fault) {
        if (named_.size() < kNamed) {
            named_.push_back(std::move(fault));
        } else {
            ++more_;
        }
    }
    std::string Text(const std::string& outcome) const {
        if (named_.empty()) {
            return {};
        }
        std::string out;
        for (const auto& f : named_) {
            out += (out.empty() ? "" : "; ") + f;
        }
        if (more_ > 0) {
            out += "; and " + std::to_string(more_) + " more";
        }
        return out + "; " + outcome;
    }

private:
    std::vector<std::string> named_;
    size_t more_ = 0;
};

} // namespace

std::string AtLeast(int& value, int least, int use) {
    if (value >= least) {
        return {};
    }
    std::string why = "it is " + std::to_string(value) + ", below " + std::to_string(least) + "; " +
                      std::to_string(use) + " is used";
    value = use;
    return why;
}

std::string Within(int& value, int least, int most, int use) {
    if (value >= least && value <= most) {
        return {};
    }
    std::string why = "it is " + std::to_string(value) + ", outside " + std::to_string(least) + " to " +
                      std::to_string(most) + "; " + std::to_string(use) + " is used";
    value = use;
    return why;
}

int64_t MaxUnits(const ItemData& stack) {
    const auto* row = stack.Item();
    const int64_t limit = row != nullptr ? row->Overlay() : 0;
    return limit > 0 ? std::min<int64_t>(limit * kMaxFullStacks, std::numeric_limits<int>::max())
                     : std::numeric_limits<int>::max();
}

std::string Stacks(ItemList& stacks) {
    Faults faults;
    ItemList kept;
    kept.reserve(stacks.size());
    for (auto& stack : stacks) {
        if (!stack) {
            continue;
        }
        const int64_t most = MaxUnits(*stack);
        if (stack->Number < 1 || stack->Number > most) {
            faults.Add("a stack of item " + std::to_string(stack->ItemId) + " holds " +
                       std::to_string(stack->Number) + " units (1 to " + std::to_string(most) + " fit)");
            continue;
        }
        kept.push_back(std::move(stack));
    }
    stacks = std::move(kept);
    return faults.Text("those stacks are left out");
}

std::string Pieces(EquipList& pieces) {
    Faults dropped;
    Faults mended;
    EquipList kept;
    kept.reserve(pieces.size());
    for (auto& piece : pieces) {
        if (!piece) {
            continue;
        }
        const std::string id = std::to_string(piece->EquipVal.EquipId);
        if (piece->Number < 1) {
            dropped.Add("a stack of equipment " + id + " holds " + std::to_string(piece->Number) + " pieces");
            continue;
        }
        if (piece->EquipVal.Level < 0 || piece->EquipVal.Exp < 0) {
            mended.Add("equipment " + id + " has level " + std::to_string(piece->EquipVal.Level) +
                       " and experience " + std::to_string(piece->EquipVal.Exp));
            piece->EquipVal.Level = std::max(piece->EquipVal.Level, 0);
            piece->EquipVal.Exp = std::max(piece->EquipVal.Exp, 0);
        }
        kept.push_back(std::move(piece));
    }
    pieces = std::move(kept);
    const std::string a = dropped.Text("those stacks are left out");
    const std::string b = mended.Text("a negative level or experience becomes 0");
    return a.empty() ? b : (b.empty() ? a : a + "; " + b);
}

std::string WornPieces(EquipList& pieces) {
    Faults faults;
    for (auto& piece : pieces) {
        if (piece && (piece->Number != 1 || piece->EquipVal.Level < 0 || piece->EquipVal.Exp < 0)) {
            faults.Add("worn equipment " + std::to_string(piece->EquipVal.EquipId) + " has " +
                       std::to_string(piece->Number) + " pieces, level " +
                       std::to_string(piece->EquipVal.Level) + " and experience " +
                       std::to_string(piece->EquipVal.Exp));
            piece->Number = 1;
            piece->EquipVal.Level = std::max(piece->EquipVal.Level, 0);
            piece->EquipVal.Exp = std::max(piece->EquipVal.Exp, 0);
        }
    }
    return faults.Text("a worn piece is one piece, and a negative level or experience becomes 0");
}

std::string Cards(CardList& cards) {
    Faults faults;
    for (auto& card : cards) {
        if (card && (card->Level < 1 || card->Star < 0)) {
            faults.Add("hero " + std::to_string(card->CardId) + " has level " + std::to_string(card->Level) +
                       " and " + std::to_string(card->Star) + " stars");
            card->Level = std::max(card->Level, 1);
            card->Star = std::max(card->Star, 0);
        }
    }
    return faults.Text("a level below 1 becomes 1 and negative stars 0");
}

std::string Bank(LayRewardData& bank) {
    const std::string a = Stacks(bank.RewardItemLst);
    const std::string b = Pieces(bank.RewardEquipLst);
    return a.empty() ? b : (b.empty() ? a : a + "; " + b);
}

} // namespace Zarn::Data::SaveRange
