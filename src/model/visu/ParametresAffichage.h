// The options that steer the display texts of planning objects: which pieces (code,
// name, long label, civility...) a text is made of and how it is dressed.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/types/TypeDesc.h"

namespace orv {

enum class TypeParametreAffichage : uint8_t {
    PAI_Couleur,
    PAI_Civilite,
    PAI_Code,
    PAI_LibelleLong,
    PAI_Nom,
    PAI_Prenom,
    PAI_Site,
    PAI_Partition,
    PAI_Diplome,
    PAI_CodeTDOpt,
    PAI_NomTDOpt,
    PAI_LibelleLongTDOpt,
    PAI_CouleurTDOpt,
    PAI_CouleurDiplome,
    PAI_CodeDiplome,
    PAI_NomDiplome,
    PAI_LibelleLongDiplome,
    PAI_InitialeDuPrenom,
    PAI_PrenomComplet,
    PAI_EnMajuscule,
    PAI_GroupeSalle,
    PAI_SansChevrons,
    PAI_SansValeurParDefaut,
};
ORV_ENUMERATION(TypeParametreAffichage, "PAI_Couleur", "PAI_Civilite", "PAI_Code", "PAI_LibelleLong",
                "PAI_Nom", "PAI_Prenom", "PAI_Site", "PAI_Partition", "PAI_Diplome", "PAI_CodeTDOpt",
                "PAI_NomTDOpt", "PAI_LibelleLongTDOpt", "PAI_CouleurTDOpt", "PAI_CouleurDiplome",
                "PAI_CodeDiplome", "PAI_NomDiplome", "PAI_LibelleLongDiplome", "PAI_InitialeDuPrenom",
                "PAI_PrenomComplet", "PAI_EnMajuscule", "PAI_GroupeSalle", "PAI_SansChevrons",
                "PAI_SansValeurParDefaut");

// Four bytes on the wire, bit i for ordinal i.
class TypeParametresAffichage : public TEnsembleOrdinal<0, 31> {
public:
    constexpr TypeParametresAffichage() = default;
    constexpr TypeParametresAffichage(std::initializer_list<TypeParametreAffichage> AElements) {
        for (TypeParametreAffichage e : AElements) Inclure(e);
    }
    constexpr bool Contient(TypeParametreAffichage e) const { return TEnsembleOrdinal::Contient(int64_t(e)); }
    constexpr void Inclure(TypeParametreAffichage e) { TEnsembleOrdinal::Inclure(int64_t(e)); }
    constexpr void Exclure(TypeParametreAffichage e) { TEnsembleOrdinal::Exclure(int64_t(e)); }
};

}  // namespace orv
