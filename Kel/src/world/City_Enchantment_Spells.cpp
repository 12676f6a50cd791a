#include "world/City_Record.h"
#include "world/Dispel_Rules.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {
}  // namespace

// The Nature and Death wards are Spell Ward's, whatever the spell table's parameters say.
int16_t Get_Spell_For_City_Enchantment(int16_t enchantment_idx)
{
    if (enchantment_idx == ce_Nature_Ward || enchantment_idx == ce_Death_Ward) {
        return spl_Spell_Ward;
    }
    if (spell_data_table == nullptr) {
        return 0;
    }
    for (int16_t spell = 1; spell < NUM_SPELLS; spell++) {
        const Spell_Data_Record &record = spell_data_table[spell];
        if ((record.type == st_City_Enchantment || record.type == st_City_Curse) &&
            record.Param_Words[0] == enchantment_idx) {
            return spell;
        }
    }
    return 0;
}
