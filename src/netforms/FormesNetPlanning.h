// Every net form of the planning tables in one call: a program that writes or reads a
// whole planning base declares them once, before it makes its first net base.
#pragma once

namespace orv {

// Declares the net form (and initial-rows manager) of every planning table that has one;
// a second call declares the same forms again, which changes nothing.
void DeclarerFormesNetPlanning();

}  // namespace orv
