<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>kaleido::ErrorGuard</name>
    <message>
        <source>Nicht genügend Timer verfügbar</source>
        <translation>Not enough timers available</translation>
    </message>
    <message>
        <source>Systemressourcen erschöpft.</source>
        <translation>System resources exhausted.</translation>
    </message>
</context>
<context>
    <name>kaleido::Tfkaleido</name>
    <message>
        <source>Bilder auf den Flächen …</source>
        <translation>Pictures on the faces …</translation>
    </message>
    <message>
        <source>Faltvorlage speichern …</source>
        <translation>Save paper net …</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gelesen werden.</source>
        <translation>The picture could not be read.</translation>
    </message>
    <message>
        <source>Die Faltvorlage konnte nicht gespeichert werden.</source>
        <translation>The paper net could not be saved.</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>JSON-Daten (*.json)</source>
        <translation>JSON data (*.json)</translation>
    </message>
    <message>
        <source>OBJ-Modell (*.obj)</source>
        <translation>OBJ model (*.obj)</translation>
    </message>
    <message>
        <source>glTF-3D-Modell (*.glb)</source>
        <translation>glTF 3D model (*.glb)</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>GIF-Animation (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>PNG-Bildfolge (*.png)</source>
        <translation>PNG sequence (*.png)</translation>
    </message>
    <message>
        <source>Animation speichern</source>
        <translation>Save animation</translation>
    </message>
    <message>
        <source>Anzahl der Bilder:</source>
        <translation>Number of pictures:</translation>
    </message>
    <message>
        <source>Animation wird gespeichert …</source>
        <translation>Saving the animation …</translation>
    </message>
    <message>
        <source>; Bild %1 von %2, %3 davor gespeichert</source>
        <translation>; frame %1 of %2, %3 written before it</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kaleidozyklus</source>
        <translation>Kaleidozyklus</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Unter einem Kaleidozyklus </source>
        <translation>A kaleidocycle is a ring </translation>
    </message>
    <message>
        <source>versteht man einen Ring </source>
        <translation>made of an even </translation>
    </message>
    <message>
        <source>aus einer geraden Anzahl </source>
        <translation>number of tetrahedra </translation>
    </message>
    <message>
        <source>von Tetraedern.</source>
        <translation>(triangular pyramids).</translation>
    </message>
    <message>
        <source>Die Tetraeder sind an je </source>
        <translation>The tetrahedra are joined </translation>
    </message>
    <message>
        <source>zwei gegenüberliegenden </source>
        <translation>at two opposite edges </translation>
    </message>
    <message>
        <source>Kanten verbunden. Diese </source>
        <translation>each. These edges are </translation>
    </message>
    <message>
        <source>Kanten sind windschief </source>
        <translation>skew and run at right </translation>
    </message>
    <message>
        <source>und verlaufen senkrecht </source>
        <translation>angles to one </translation>
    </message>
    <message>
        <source>zueinander.</source>
        <translation>another.</translation>
    </message>
    <message>
        <source>Das Besondere ist, dass </source>
        <translation>What is special is that </translation>
    </message>
    <message>
        <source>man diesen Ring ohne </source>
        <translation>this ring can be turned </translation>
    </message>
    <message>
        <source>Ende in sich drehen kann </source>
        <translation>through itself without </translation>
    </message>
    <message>
        <source>und dass sich dabei jede </source>
        <translation>end, and that every </translation>
    </message>
    <message>
        <source>Pyramide von allen Seiten </source>
        <translation>pyramid shows all its </translation>
    </message>
    <message>
        <source>zeigt. </source>
        <translation>sides in turn. </translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Tetraederzahl</source>
        <translation>Tetrahedra</translation>
    </message>
    <message>
        <source>Höhenwinkel in °</source>
        <translation>Elevation in °</translation>
    </message>
    <message>
        <source>Kantenlänge</source>
        <translation>Edge length</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Drehwinkel in °</source>
        <translation>Turn angle in °</translation>
    </message>
    <message>
        <source>rückwärts drehen</source>
        <translation>turn backwards</translation>
    </message>
    <message>
        <source>Bild speichern …</source>
        <translation>Save picture …</translation>
    </message>
    <message>
        <source>Bild kopieren</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Animation speichern …</source>
        <translation>Save animation …</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gespeichert werden.</source>
        <translation>The picture could not be saved.</translation>
    </message>
    <message>
        <source>Die Animation konnte nicht gespeichert werden.</source>
        <translation>The animation could not be saved.</translation>
    </message>
    <message>
        <source>Starre Tetraeder gibt es für gerade Tetraederzahlen von %1 bis %2.</source>
        <translation>Rigid tetrahedra need an even number of tetrahedra from %1 to %2.</translation>
    </message>
    <message>
        <source>Starre Tetraeder</source>
        <translation>Rigid tetrahedra</translation>
    </message>
    <message>
        <source>Bild drucken …</source>
        <translation>Print picture …</translation>
    </message>
    <message>
        <source>Faltvorlage drucken …</source>
        <translation>Print paper net …</translation>
    </message>
    <message>
        <source>Faltvorlage drucken</source>
        <translation>Print paper net</translation>
    </message>
    <message>
        <source>Die Faltvorlage konnte nicht gedruckt werden.</source>
        <translation>The paper net could not be printed.</translation>
    </message>
    <message>
        <source>Der Drucker ist auf „%1“ eingestellt. Die Faltvorlage gibt es für A4 (210 × 297 mm) und Letter (215,9 × 279,4 mm); bitte im Druckdialog eines davon wählen.</source>
        <translation>The printer is set to “%1”. The paper net is made for A4 (210 × 297 mm) and Letter (215.9 × 279.4 mm); please choose one of them in the print dialog.</translation>
    </message>
    <message>
        <source>„%1“ hat den Druckauftrag nicht angenommen.</source>
        <translation>“%1” did not accept the print job.</translation>
    </message>
    <message>
        <source>Bild drucken</source>
        <translation>Print picture</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gedruckt werden.</source>
        <translation>The picture could not be printed.</translation>
    </message>
    <message>
        <source>Verformbare Tetraeder</source>
        <translation>Flexible tetrahedra</translation>
    </message>
    <message>
        <source>Möbius-Ring</source>
        <translation>Möbius ring</translation>
    </message>
    <message>
        <source>Möbius-Ringe gibt es für Tetraederzahlen von %1 bis %2.</source>
        <translation>Möbius rings need a number of tetrahedra from %1 to %2.</translation>
    </message>
    <message>
        <source>Starre Tetraeder gibt es für Tetraederzahlen von %1 bis %2.</source>
        <translation>Rigid tetrahedra need a number of tetrahedra from %1 to %2.</translation>
    </message>
    <message>
        <source>Möbius-Ringe gibt es für gerade Tetraederzahlen von %1 bis %2.</source>
        <translation>Möbius rings need an even number of tetrahedra from %1 to %2.</translation>
    </message>
    <message>
        <source>Rechts stellen Sie ein, wie viele Tetraeder der Ring hat, aus welchem Höhenwinkel Sie ihn sehen, wie lang seine Kanten sind und wie weit er gedreht ist. „Zoom in“ und „Zoom out“ vergrößern und verkleinern das Bild, „Animation“ dreht den Ring ohne Ende, „rückwärts drehen“ kehrt die Richtung um.</source>
        <translation>On the right you set how many tetrahedra the ring has, the elevation you see it from, how long its edges are and how far it is turned. “Zoom in” and “Zoom out” enlarge and shrink the picture, “Animation” turns the ring without end, “turn backwards” reverses the direction.</translation>
    </message>
    <message>
        <source>Die rechte Maustaste auf dem Bild öffnet das Menü mit allem Weiteren: Bild speichern, kopieren und drucken, Animation speichern, den Ring wählen (verformbare oder starre Tetraeder, Möbius-Ring), Bilder auf die Flächen legen, Faltvorlage speichern und drucken, 3D-Druckvorlage speichern.

Tasten: Strg+S Bild speichern, Strg+C Bild kopieren, Strg+P Bild drucken, Strg+Umschalt+S Animation speichern, Strg+Plus und Strg+Minus zoomen, F5 oder Strg+Leertaste Animation, Strg+Q oder Strg+W beenden, F1 diese Hilfe.
Maus: das Rad zoomt, Ziehen auf dem Bild dreht den Ring (waagrecht) und ändert den Höhenwinkel (senkrecht).</source>
        <translation>The right mouse button on the picture opens the menu with everything else: save, copy and print the picture, save the animation, choose the ring (flexible or rigid tetrahedra, Möbius ring), put pictures on the faces, save and print the paper net, save the 3D print.

Keys: Ctrl+S save picture, Ctrl+C copy picture, Ctrl+P print picture, Ctrl+Shift+S save animation, Ctrl+Plus and Ctrl+Minus zoom, F5 or Ctrl+Space animation, Ctrl+Q or Ctrl+W quit, F1 this help.
Mouse: the wheel zooms, dragging on the picture turns the ring (across) and changes the elevation (up and down).</translation>
    </message>
    <message>
        <source>3D-Druckvorlage speichern …</source>
        <translation>Save 3D print …</translation>
    </message>
    <message>
        <source>Die verformbaren Tetraeder ändern beim Drehen ihre Form und lassen sich nicht drucken: starre Tetraeder oder den Möbius-Ring wählen.</source>
        <translation>The deformable tetrahedra change shape as the ring turns and cannot be printed: choose rigid tetrahedra or the Moebius ring.</translation>
    </message>
    <message>
        <source>Die 3D-Druckvorlage konnte nicht gespeichert werden.</source>
        <translation>The 3D print could not be saved.</translation>
    </message>
</context>
<context>
    <name>kaleido::PictureRows</name>
    <message>
        <source>Dieses Bild ließ sich nicht lesen.</source>
        <translation>This picture could not be read.</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Drehwinkel</source>
        <translation>Turn angle</translation>
    </message>
    <message>
        <source>kein Bild</source>
        <translation>no picture</translation>
    </message>
    <message>
        <source>Durchsuchen …</source>
        <translation>Browse …</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Bild wählen</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>Bilder (*.png *.jpg *.jpeg)</source>
        <translation>Pictures (*.png *.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>kaleido::NetDialogs</name>
    <message>
        <source>PDF-Dokument (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>JSON-Daten (*.json)</source>
        <translation>JSON data (*.json)</translation>
    </message>
    <message>
        <source>Bilder auf den Flächen</source>
        <translation>Pictures on the faces</translation>
    </message>
    <message>
        <source>Jedes Bild liegt auf den Flächen, die beim gewählten Drehwinkel zum Betrachter zeigen.
Zeigt eine Fläche bei mehreren Bildern zum Betrachter, trägt sie das, bei dem sie am geradesten zu ihm zeigt.</source>
        <translation>Each picture lies on the faces that look at the viewer at its turn angle.
A face that looks at the viewer for several pictures carries the one it faces most squarely.</translation>
    </message>
    <message>
        <source>Faltvorlage speichern</source>
        <translation>Save paper net</translation>
    </message>
    <message>
        <source>A4 (210 × 297 mm)</source>
        <translation>A4 (210 × 297 mm)</translation>
    </message>
    <message>
        <source>Letter (215,9 × 279,4 mm)</source>
        <translation>Letter (215.9 × 279.4 mm)</translation>
    </message>
    <message>
        <source>Papier:</source>
        <translation>Paper:</translation>
    </message>
    <message>
        <source>so groß, wie es passt</source>
        <translation>as large as fits</translation>
    </message>
    <message>
        <source>Gelenkkante:</source>
        <translation>Hinge edge:</translation>
    </message>
    <message>
        <source>Bilder auf den Flächen:</source>
        <translation>Pictures on the faces:</translation>
    </message>
    <message>
        <source>so groß, wie es passt (%1 mm)</source>
        <translation>as large as fits (%1 mm)</translation>
    </message>
    <message>
        <source>Faltvorlage drucken</source>
        <translation>Print paper net</translation>
    </message>
    <message>
        <source>Eine SVG-Datei fasst eine Seite; darauf passen höchstens %1 mm lange Gelenkkanten. Als PDF speichern oder kleinere Gelenkkanten wählen.</source>
        <translation>An SVG file holds one page, which takes hinge edges of at most %1 mm. Save it as PDF or choose shorter hinge edges.</translation>
    </message>
    <message>
        <source>Eine SVG-Datei fasst eine Seite, und auf eine passt diese Vorlage nicht. Als PDF speichern.</source>
        <translation>An SVG file holds one page, and this net fits on none. Save it as PDF.</translation>
    </message>
</context>
<context>
    <name>kaleido::PictureFailureText</name>
    <message>
        <source>„%1“ lässt sich nicht lesen: %2</source>
        <translation>“%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>„%1“ ist keine gewöhnliche Datei.</source>
        <translation>“%1” is not a plain file.</translation>
    </message>
    <message>
        <source>Das Lesen von „%1“ wurde abgebrochen.</source>
        <translation>Reading “%1” was stopped.</translation>
    </message>
    <message>
        <source>„%1“ ist leer.</source>
        <translation>“%1” is empty.</translation>
    </message>
    <message>
        <source>„%1“ ist zu groß für ein Bild.</source>
        <translation>“%1” is too large for a picture.</translation>
    </message>
    <message>
        <source>„%1“ ist weder ein PNG- noch ein JPEG-Bild.</source>
        <translation>“%1” is neither a PNG nor a JPEG picture.</translation>
    </message>
    <message>
        <source>„%1“ ist keine lesbare %2-Datei.</source>
        <translation>“%1” is not a readable %2 file.</translation>
    </message>
    <message>
        <source>„%1“ hat keine Bildpunkte.</source>
        <translation>“%1” has no pixels.</translation>
    </message>
    <message>
        <source>„%1“ ist %2 × %3 Bildpunkte groß, mehr als %4 je Seite.</source>
        <translation>“%1” is %2 × %3 pixels, more than %4 a side.</translation>
    </message>
    <message>
        <source>„%1“ ist zu groß: Seine %2 × %3 Bildpunkte zu lesen bräuchte %4 MiB, mehr als die %5 MiB, die ein Bild haben darf.</source>
        <translation>“%1” is too large: reading its %2 × %3 pixels would take %4 MiB, more than the %5 MiB a picture may have.</translation>
    </message>
    <message>
        <source>Mit %1 langen Gelenkkanten passt die Vorlage nicht auf %2; höchstens %3 mm passen.</source>
        <translation>With hinge edges of %1 the net does not fit on %2; at most %3 mm fit.</translation>
    </message>
    <message>
        <source>Mit %1 langen Gelenkkanten passt die Vorlage nicht auf %2.</source>
        <translation>With hinge edges of %1 the net does not fit on %2.</translation>
    </message>
    <message>
        <source>Eine SVG-Datei fasst eine Seite, die Vorlage braucht %1. Als PDF speichern oder kleinere Gelenkkanten wählen.</source>
        <translation>An SVG file holds one page, and the net needs %1. Save it as PDF or choose shorter hinge edges.</translation>
    </message>
    <message>
        <source>Mit %1 langen Gelenkkanten bleibt kein Platz für die Klebelaschen; die Gelenkkanten müssen mindestens %2 mm lang sein.</source>
        <translation>With hinge edges %1 long there is no room for the tabs; the hinge edges must be at least %2 mm long.</translation>
    </message>
    <message>
        <source>Mit %1 langen Gelenkkanten bleibt kein Platz für die Gelenke; mindestens %2 mm sind nötig.</source>
        <translation>Hinge edges of %1 leave no room for the hinges; at least %2 mm are needed.</translation>
    </message>
    <message>
        <source>Mit %1 langen Gelenkkanten passt der Ring nicht in 180 × 180 × 180 mm; höchstens %2 mm passen.</source>
        <translation>With hinge edges of %1 the ring does not fit 180 × 180 × 180 mm; at most %2 mm fit.</translation>
    </message>
</context>
<context>
    <name>kaleido::FileFailureText</name>
    <message>
        <source>Den Ordner gibt es nicht.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>Dort darf diese Datei nicht geschrieben werden (keine Berechtigung).</source>
        <translation>This file may not be written there (no permission).</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>There is no space left on the disk.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>Dort gibt es schon einen Ordner mit diesem Namen.</source>
        <translation>There is already a folder of that name there.</translation>
    </message>
    <message>
        <source>„%1“: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>Bild %1 von %2; %3 davor gespeichert.</source>
        <translation>Picture %1 of %2; %3 saved before it.</translation>
    </message>
</context>
<context>
    <name>kaleido::PrintDialog</name>
    <message>
        <source>3D-Druckvorlage</source>
        <translation>3D print</translation>
    </message>
    <message>
        <source>3MF (ein Objekt je Glied)</source>
        <translation>3MF (one object per link)</translation>
    </message>
    <message>
        <source>STL (binär)</source>
        <translation>STL (binary)</translation>
    </message>
    <message>
        <source>höchstens %1 mm (Bauraum 180 × 180 × 180 mm)</source>
        <translation>at most %1 mm (build volume 180 × 180 × 180 mm)</translation>
    </message>
    <message>
        <source>Gelenkkante:</source>
        <translation>Hinge edge:</translation>
    </message>
    <message>
        <source>Spiel zwischen den Gliedern:</source>
        <translation>Clearance between the links:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>STL-Modell (*.stl)</source>
        <translation>STL model (*.stl)</translation>
    </message>
    <message>
        <source>3MF-Modell (*.3mf)</source>
        <translation>3MF model (*.3mf)</translation>
    </message>
    <message>
        <source>3D-Druckvorlage speichern</source>
        <translation>Save 3D print</translation>
    </message>
</context>
</TS>
