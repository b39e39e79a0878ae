// The serial switch of a load: a load in series runs every stage on its caller's thread
// (the bytes of its file read before they are parsed, its sections one after another, its
// tables' articles one by one, their indexes sorted in one part), with the same results as
// a load side by side. Each load has its value, set around it by a TPorteeChargement; a
// load without one takes the process's default.
#pragma once

namespace orv {

// The process's default: in series when the environment variable ORV_CHARGEMENT_SERIE is
// "1" at the first call, side by side otherwise.
bool ChargementEnSerieParDefaut();

// The value of the load running on this thread: the innermost TPorteeChargement's, else
// the default. A stage that hands a part of the load to another thread sets it there too.
bool ChargementEnSerie();

// The value of the loads begun on this thread while it lives.
class TPorteeChargement {
public:
    explicit TPorteeChargement(bool AEnSerie);
    ~TPorteeChargement();
    TPorteeChargement(const TPorteeChargement&) = delete;
    TPorteeChargement& operator=(const TPorteeChargement&) = delete;

private:
    signed char FAvant;
};

}  // namespace orv
