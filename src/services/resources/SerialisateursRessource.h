// The article-number parameters of the resource service: which parameter of which method
// travels as an article of which table, so that a client's numbers are its own.
#pragma once

#include "foundation/types/Proxies.h"

namespace orv {

class TBaseXiOV;

// Declares on AProxy (the resource service's automatic proxy) the serialisers of every
// article-number parameter whose table the base holds; a table the base lacks leaves its
// parameters plain numbers. Raises Exception when the interface lacks a named parameter.
// The whole record of Modifier is declared by the service itself, once the resources'
// table has its net image (a row serialiser needs it when declared, a number one on use).
void DeclarerSerialisateursServiceRessource(IProxyServiceInvocable* AProxy, TBaseXiOV& ABase);

}  // namespace orv
