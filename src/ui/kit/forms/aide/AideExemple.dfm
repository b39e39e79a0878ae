object AideExemple: TKXTraductionEditeur
  Titre = 'Aide '#233't'#233
  TypeCourant = KXAide
  LargeurEditeur = 420
  HauteurEditeur = 220
  Aide.Possible = True
  Aide.Boutons = [KXBFermer]
  TexteRiche = 
    '<h3>Les plannings</h3><p>Un planning r'#233'unit les cours d'#39'une ' +
    'p'#233'riode. Ouvrez-le depuis le menu <b>Bases</b>, puis choisissez ' +
    'l'#39'onglet <i>Plannings</i>.</p><p>Voir aussi <a href="http://exemple.invalid/aide">' +
    'l'#39'aide en ligne</a>.</p>'
end
