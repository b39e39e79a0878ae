"""Reads iCal files with Debian's icalendar and prints what it found, one JSON object per
file: the calendar's name and, per event, its UID, start, end, summary, place and detail."""
import json
import sys

from icalendar import Calendar

for chemin in sys.argv[1:]:
    with open(chemin, 'rb') as f:
        calendrier = Calendar.from_ical(f.read())
    evenements = []
    for e in calendrier.walk('VEVENT'):
        evenements.append({
            'uid': str(e.get('UID')),
            'debut': e.decoded('DTSTART').isoformat(),
            'fin': e.decoded('DTEND').isoformat(),
            'resume': str(e.get('SUMMARY', '')),
            'lieu': str(e.get('LOCATION', '')),
            'detail': str(e.get('DESCRIPTION', '')),
        })
    print(json.dumps({'fichier': chemin, 'nom': str(calendrier.get('X-WR-CALNAME')),
                      'evenements': evenements}, ensure_ascii=False))
