// The access check shared by the articles that users and groups protect (a course, a
// room): who, besides those the article names, may change it.
#pragma once

#include <cstdint>
#include <functional>

#include "model/users/Administre.h"

namespace orv {

class TBaseXiOV;

// True for a user who administers the planning in service or owns the article
// (AProprietaire, a user copy), for an administré AEstNomme accepts, and for a user whose
// group in the planning in service AEstNomme accepts (as its group copy).
bool AccesAdministreAutorise(TBaseXiOV& ABase, const TypeAdministre& AAdministre, uint32_t AProprietaire,
                             const std::function<bool(const TypeAdministre&)>& AEstNomme);

}  // namespace orv
