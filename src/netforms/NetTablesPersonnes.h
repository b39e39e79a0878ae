// Net forms of the staff, the planning's copies of users and user groups, and the short
// reference lists the people tables point to (civilities, professions, situations,
// countries, places, provinces, admission modes); and the conversion of the old user
// references (encrypted owner logins, group names) into user copies.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(NetTableOV_Civilite_RS_M, u"M.");
ORV_RESOURCESTRING(NetTableOV_Civilite_RS_Mlle, u"Mlle");
ORV_RESOURCESTRING(NetTableOV_Civilite_RS_Mme, u"Mme");

// The copy of the user whose old encrypted login (36 bytes) is AOctets: found by name
// with an empty first name, else added; 0 for an empty login.
uint32_t NumeroCopieUtilisateurDepuisLogin(TBaseXiOV& ABase, QByteArrayView AOctets);
// The copy of the user group of that name, else a new one; 0 for an empty name.
uint32_t NumeroCopieGroupeDepuisNom(TBaseXiOV& ABase, const QString& ANom);

// How a new base gets its civilities: the civility service's creation, registered by
// whoever offers that service. Answers the new number.
using TCreationCiviliteOV = std::function<uint32_t(TBaseXiOV& ABase, const QString& ANom)>;
void DeclarerCreationCiviliteOV(TCreationCiviliteOV ACreation);

// Declares the net forms of the ten tables on the net base.
void DeclarerFormesNetPersonnes();

// Older forms read as one raw buffer.
const TDispositionForme& DispositionCiviliteAvant8();
const TDispositionForme& DispositionCiviliteAvant10_0_2();
const TDispositionForme& DispositionPaysAvant8();
const TDispositionForme& DispositionLieuAvant8();
const TDispositionForme& DispositionModaliteAdmissionAvant8();

}  // namespace orv
