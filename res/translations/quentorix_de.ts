<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Quentorix</source>
        <translation>Über Quentorix</translation>
    </message>
    <message>
        <source>Quentorix Version 1.0</source>
        <translation>Quentorix Version 1.0</translation>
    </message>
    <message>
        <source>Copyright (C) Pelmora</source>
        <translation>Copyright (C) Pelmora</translation>
    </message>
</context>
<context>
    <name>CBalancingPane</name>
    <message>
        <source>Only the density of the fluid is corrected for, not its viscosity: Kv is measured with water, and a viscous fluid passes less than these figures say.</source>
        <translation>Korrigiert wird nur die Dichte des Mediums, nicht seine Viskosität: Kv wird mit Wasser gemessen, und ein zähes Medium lässt weniger durch, als diese Werte angeben.</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Auslegung</translation>
    </message>
    <message>
        <source>design flow</source>
        <translation>Auslegungsdurchfluss</translation>
    </message>
    <message>
        <source>pressure drop</source>
        <translation>Differenzdruck</translation>
    </message>
    <message>
        <source>F&amp;low:</source>
        <translation>Durch&amp;fluss:</translation>
    </message>
    <message>
        <source>Δ&amp;p:</source>
        <translation>Δ&amp;p:</translation>
    </message>
    <message>
        <source>&amp;Density:</source>
        <translation>Dich&amp;te:</translation>
    </message>
    <message>
        <source>Fl&amp;uid:</source>
        <translation>&amp;Medium:</translation>
    </message>
    <message>
        <source>Kv required:</source>
        <translation>Kv erforderlich:</translation>
    </message>
    <message>
        <source>Settings:</source>
        <translation>Voreinstellungen:</translation>
    </message>
    <message>
        <source>&amp;Go to setting</source>
        <translation>&amp;Zur Voreinstellung</translation>
    </message>
    <message>
        <source>Select the table row nearest the proposal</source>
        <translation>Die Tabellenzeile wählen, die dem Vorschlag am nächsten liegt</translation>
    </message>
    <message>
        <source>Add to Pro&amp;ject</source>
        <translation>Zum Pro&amp;jekt hinzufügen</translation>
    </message>
    <message>
        <source>Add a valve of this size with this design to the open project</source>
        <translation>Ein Ventil dieser Nennweite mit dieser Auslegung dem offenen Projekt hinzufügen</translation>
    </message>
    <message>
        <source>Proposal:</source>
        <translation>Vorschlag:</translation>
    </message>
    <message>
        <source>Flow there:</source>
        <translation>Durchfluss dort:</translation>
    </message>
    <message>
        <source>Deviation:</source>
        <translation>Abweichung:</translation>
    </message>
    <message>
        <source>Measured</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>the selected row&apos;s</source>
        <translation>die der gewählten Zeile</translation>
    </message>
    <message>
        <source>as read</source>
        <translation>abgelesen</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>The Δp read with the valve closed: the whole pressure the circuit makes available. With it the correction is computed; without it, estimated.</source>
        <translation>Der bei geschlossenem Ventil abgelesene Δp: der ganze Druck, den der Kreis zur Verfügung stellt. Mit ihm wird die Korrektur berechnet, ohne ihn geschätzt.</translation>
    </message>
    <message>
        <source>&amp;Setting:</source>
        <translation>&amp;Voreinstellung:</translation>
    </message>
    <message>
        <source>&amp;closed:</source>
        <translation>&amp;geschlossen:</translation>
    </message>
    <message>
        <source>Δp &amp;read:</source>
        <translation>Δp abgel&amp;esen:</translation>
    </message>
    <message>
        <source>Kv there:</source>
        <translation>Kv dort:</translation>
    </message>
    <message>
        <source>Flow:</source>
        <translation>Durchfluss:</translation>
    </message>
    <message>
        <source>Reading:</source>
        <translation>Messwert:</translation>
    </message>
    <message>
        <source>Correction:</source>
        <translation>Korrektur:</translation>
    </message>
    <message>
        <source>Sizes that fit</source>
        <translation>Passende Nennweiten</translation>
    </message>
    <message>
        <source>This manufacturer</source>
        <translation>Dieser Hersteller</translation>
    </message>
    <message>
        <source>Whole catalogue</source>
        <translation>Ganzer Katalog</translation>
    </message>
    <message>
        <source>F&amp;ind sizes</source>
        <translation>&amp;Nennweiten finden</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Nennweite</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Voreinstellung</translation>
    </message>
    <message>
        <source>Open %</source>
        <translation>Öffnung %</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>Valve data: </source>
        <translation>Ventildaten: </translation>
    </message>
    <message>
        <source>Design on %1 data</source>
        <translation>Auslegung mit Daten: %1</translation>
    </message>
    <message>
        <source>, unchecked</source>
        <translation>, ungeprüft</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Durchfluss</translation>
    </message>
    <message>
        <source>Δp</source>
        <translation>Δp</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>Fluid: </source>
        <translation>Medium: </translation>
    </message>
    <message>
        <source>Setting: </source>
        <translation>Voreinstellung: </translation>
    </message>
    <message>
        <source>Δp read: </source>
        <translation>Δp abgelesen: </translation>
    </message>
    <message>
        <source>Δp closed: </source>
        <translation>Δp geschlossen: </translation>
    </message>
    <message>
        <source>A valid density is needed in Design.</source>
        <translation>Unter Auslegung ist eine gültige Dichte nötig.</translation>
    </message>
    <message>
        <source>Enter the design flow and Δp.</source>
        <translation>Auslegungsdurchfluss und Δp eingeben.</translation>
    </message>
    <message>
        <source>Select a row or type a setting, and the Δp read.</source>
        <translation>Eine Zeile wählen oder eine Voreinstellung eingeben, und den abgelesenen Δp.</translation>
    </message>
    <message>
        <source>no valid design</source>
        <translation>keine gültige Auslegung</translation>
    </message>
    <message>
        <source>; set %1 for %2 at the design flow</source>
        <translation>; %1 einstellen für %2 beim Auslegungsdurchfluss</translation>
    </message>
    <message>
        <source>: set %1</source>
        <translation>: %1 einstellen</translation>
    </message>
    <message>
        <source>Design flow: </source>
        <translation>Auslegungsdurchfluss: </translation>
    </message>
    <message>
        <source>Design Δp: </source>
        <translation>Auslegungs-Δp: </translation>
    </message>
    <message>
        <source>Density: </source>
        <translation>Dichte: </translation>
    </message>
    <message>
        <source>Measured at setting %1: Δp %2</source>
        <translation>Gemessen bei Voreinstellung %1: Δp %2</translation>
    </message>
    <message>
        <source>Enter a valid design first.</source>
        <translation>Zuerst eine gültige Auslegung eingeben.</translation>
    </message>
    <message>
        <source>No size reaches Kv %1.</source>
        <translation>Keine Nennweite erreicht Kv %1.</translation>
    </message>
    <message>
        <source>%1 sizes reach the design Kv; double-click or Enter selects one.</source>
        <translation>%1 Nennweiten erreichen den Auslegungs-Kv; Doppelklick oder Eingabe wählt eine.</translation>
    </message>
    <message>
        <source>Reynolds number %1 in DN%2, below 10,000: the Kv, measured with water, may overstate the flow; the maker&apos;s correction applies.</source>
        <translation>Reynolds-Zahl %1 in DN%2, unter 10.000: Der mit Wasser gemessene Kv-Wert kann den Durchfluss überschätzen; es gilt die Korrektur des Herstellers.</translation>
    </message>
    <message>
        <source>The design flow, or a heat load and its temperature difference with the fluid picked below: 2.5kW 20K</source>
        <translation>Der Auslegungsdurchfluss, oder eine Heizlast mit ihrer Temperaturdifferenz beim unten gewählten Medium: 2,5kW 20K</translation>
    </message>
</context>
<context>
    <name>CChartPageSetupDlg</name>
    <message>
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>P&amp;ortrait</source>
        <translation>&amp;Hochformat</translation>
    </message>
    <message>
        <source>L&amp;andscape</source>
        <translation>&amp;Querformat</translation>
    </message>
    <message>
        <source>The margins leave no room for the chart: the page would print blank.</source>
        <translation>Die Ränder lassen dem Diagramm keinen Platz: die Seite bliebe leer.</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation>&amp;Papier:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>&amp;Links:</translation>
    </message>
    <message>
        <source>&amp;Right:</source>
        <translation>&amp;Rechts:</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>&amp;Oben:</translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation>&amp;Unten:</translation>
    </message>
    <message>
        <source>Margins (inches)</source>
        <translation>Ränder (Zoll)</translation>
    </message>
    <message>
        <source>Margins (millimeters)</source>
        <translation>Ränder (Millimeter)</translation>
    </message>
</context>
<context>
    <name>CFluidPicker</name>
    <message>
        <source>Typed density</source>
        <translation>Eingegebene Dichte</translation>
    </message>
    <message>
        <source>Water</source>
        <translation>Wasser</translation>
    </message>
    <message>
        <source>Ethylene glycol</source>
        <translation>Ethylenglykol</translation>
    </message>
    <message>
        <source>Propylene glycol</source>
        <translation>Propylenglykol</translation>
    </message>
    <message>
        <source>Water from IAPWS-95 at 0.3 MPa; glycols in water by mass, 10 to 60 %, from Melinder&apos;s correlations</source>
        <translation>Wasser nach IAPWS-95 bei 0,3 MPa; Glykole in Wasser nach Masse, 10 bis 60 %, nach den Korrelationen von Melinder</translation>
    </message>
    <message>
        <source>Glycol in percent by mass, 10 to 60</source>
        <translation>Glykol in Massenprozent, 10 bis 60</translation>
    </message>
    <message>
        <source>The fluid&apos;s temperature</source>
        <translation>Die Temperatur des Mediums</translation>
    </message>
    <message>
        <source>Concentration </source>
        <translation>Konzentration </translation>
    </message>
    <message>
        <source>Temperature </source>
        <translation>Temperatur </translation>
    </message>
</context>
<context>
    <name>CKvTableDialog</name>
    <message>
        <source>Kv Table</source>
        <translation>Kv-Tabelle</translation>
    </message>
    <message>
        <source>without DN, such as 15</source>
        <translation>ohne DN, etwa 15</translation>
    </message>
    <message>
        <source>data sheet, edition, page</source>
        <translation>Datenblatt, Ausgabe, Seite</translation>
    </message>
    <message>
        <source>&amp;Manufacturer:</source>
        <translation>&amp;Hersteller:</translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation>&amp;Typ:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Nennweite:</translation>
    </message>
    <message>
        <source>S&amp;ource:</source>
        <translation>&amp;Quelle:</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Stellung</translation>
    </message>
    <message>
        <source>Kv</source>
        <translation>Kv</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>Zeile hin&amp;zufügen</translation>
    </message>
    <message>
        <source>&amp;Remove Row</source>
        <translation>Zeile &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Paste Rows</source>
        <translation>Zeilen ein&amp;fügen</translation>
    </message>
    <message>
        <source>Rows copied from a spreadsheet: position and Kv, separated by a tab or a semicolon</source>
        <translation>Aus einer Tabellenkalkulation kopierte Zeilen: Stellung und Kv, getrennt durch Tabulator oder Semikolon</translation>
    </message>
    <message>
        <source>Not pasted: %1</source>
        <translation>Nicht eingefügt: %1</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Balancing</source>
        <translation>Abgleich</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Published data</source>
        <translation>Veröffentlichte Daten</translation>
    </message>
</context>
<context>
    <name>CProjectController</name>
    <message>
        <source>PDF report (*.pdf);;CSV table (*.csv)</source>
        <translation>PDF-Protokoll (*.pdf);;CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>Not changed: </source>
        <translation>Nicht geändert: </translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Project: </source>
        <translation>Projekt: </translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>tolerance </source>
        <translation>Toleranz </translation>
    </message>
    <message>
        <source>Save the changes to the project %1?</source>
        <translation>Die Änderungen am Projekt %1 speichern?</translation>
    </message>
    <message>
        <source>The project cannot use the valve data on show.
</source>
        <translation>Das Projekt kann die gezeigten Ventildaten nicht verwenden.
</translation>
    </message>
    <message>
        <source>The project cannot be opened.
</source>
        <translation>Das Projekt kann nicht geöffnet werden.
</translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>The project cannot be saved.
</source>
        <translation>Das Projekt kann nicht gespeichert werden.
</translation>
    </message>
    <message>
        <source>Project saved to </source>
        <translation>Projekt gespeichert unter </translation>
    </message>
    <message>
        <source>The report cannot be written.
</source>
        <translation>Das Protokoll kann nicht geschrieben werden.
</translation>
    </message>
    <message>
        <source>Report of %1 pages written to %2</source>
        <translation>Protokoll mit %1 Seiten nach %2 geschrieben</translation>
    </message>
    <message>
        <source>Report written to </source>
        <translation>Protokoll geschrieben nach </translation>
    </message>
    <message>
        <source>The project properties cannot be changed.
</source>
        <translation>Die Projekteigenschaften können nicht geändert werden.
</translation>
    </message>
    <message>
        <source>Set %1 as Proposed</source>
        <translation>%1 auf den Vorschlag setzen</translation>
    </message>
    <message>
        <source>Set %1 as Corrected</source>
        <translation>%1 auf die Korrektur setzen</translation>
    </message>
    <message>
        <source>The project&apos;s valve data cannot be shown</source>
        <translation>Die Ventildaten des Projekts können nicht gezeigt werden</translation>
    </message>
    <message>
        <source>%1 is not in the catalogue of the tree</source>
        <translation>%1 ist nicht im Katalog des Baums</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Protokoll exportieren</translation>
    </message>
    <message>
        <source>Balancing projects (*.qxproj *.json);;All files (*)</source>
        <translation>Abgleichprojekte (*.qxproj *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source> - modified</source>
        <translation> - geändert</translation>
    </message>
    <message>
        <source>The valve data cannot be read.
</source>
        <translation>Die Ventildaten können nicht gelesen werden.
</translation>
    </message>
    <message>
        <source>The project cannot use that valve data.
</source>
        <translation>Das Projekt kann diese Ventildaten nicht verwenden.
</translation>
    </message>
    <message>
        <source>Valve Data</source>
        <translation>Ventildaten</translation>
    </message>
    <message>
        <source>The design values cannot be imported.
%1: %2</source>
        <translation>Die Auslegungswerte können nicht importiert werden.
%1: %2</translation>
    </message>
    <message>
        <source>larger than 64 MiB</source>
        <translation>größer als 64 MiB</translation>
    </message>
    <message>
        <source>Import Design Values</source>
        <translation>Auslegungswerte importieren</translation>
    </message>
    <message>
        <source>Valves imported: %1</source>
        <translation>Importierte Ventile: %1</translation>
    </message>
    <message>
        <source>The design values cannot be imported.
</source>
        <translation>Die Auslegungswerte können nicht importiert werden.
</translation>
    </message>
    <message>
        <source>The pre-setting sheet cannot be written.
</source>
        <translation>Das Voreinstellungsblatt kann nicht geschrieben werden.
</translation>
    </message>
    <message>
        <source>Pre-setting sheet of %1 pages written to %2</source>
        <translation>Voreinstellungsblatt mit %1 Seiten nach %2 geschrieben</translation>
    </message>
    <message>
        <source>project</source>
        <translation>projekt</translation>
    </message>
    <message>
        <source>-presetting</source>
        <translation>-voreinstellung</translation>
    </message>
    <message>
        <source>Export Pre-setting Sheet</source>
        <translation>Voreinstellungsblatt exportieren</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
    </message>
    <message>
        <source>CSV spreadsheet (*.csv);;All files (*)</source>
        <translation>CSV-Tabelle (*.csv);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CProjectModel</name>
    <message>
        <source>Project Properties</source>
        <translation>Projekteigenschaften</translation>
    </message>
    <message>
        <source>Every setting that gives the Kv: %1</source>
        <translation>Jede Voreinstellung, die den Kv ergibt: %1</translation>
    </message>
    <message>
        <source>Edit %1 of %2</source>
        <translation>%1 von %2 bearbeiten</translation>
    </message>
    <message>
        <source>Add Valve</source>
        <translation>Ventil hinzufügen</translation>
    </message>
    <message>
        <source>Remove Valve</source>
        <translation>Ventil entfernen</translation>
    </message>
    <message>
        <source>%1 is no size of the project&apos;s valve data</source>
        <translation>%1 ist keine Nennweite der Ventildaten des Projekts</translation>
    </message>
    <message>
        <source>has more than two decimals; a handwheel is set in hundredths</source>
        <translation>hat mehr als zwei Nachkommastellen; ein Handrad wird in Hundertsteln eingestellt</translation>
    </message>
</context>
<context>
    <name>CProjectPane</name>
    <message>
        <source>Add Valve</source>
        <translation>Ventil hinzufügen</translation>
    </message>
    <message>
        <source>Add a valve of the size selected in the tree</source>
        <translation>Ein Ventil der im Baum gewählten Nennweite hinzufügen</translation>
    </message>
    <message>
        <source>Remove Valve</source>
        <translation>Ventil entfernen</translation>
    </message>
    <message>
        <source>Remove the selected valve</source>
        <translation>Das gewählte Ventil entfernen</translation>
    </message>
    <message>
        <source>Set as Proposed</source>
        <translation>Vorschlag übernehmen</translation>
    </message>
    <message>
        <source>Record the proposal as the setting made on the selected valve (Ctrl+Enter)</source>
        <translation>Den Vorschlag als die am gewählten Ventil vorgenommene Voreinstellung eintragen (Strg+Eingabe)</translation>
    </message>
    <message>
        <source>Set as Corrected</source>
        <translation>Korrektur übernehmen</translation>
    </message>
    <message>
        <source>Record the corrected setting as a new reading of the selected valve, to be measured; its earlier readings stay</source>
        <translation>Die korrigierte Voreinstellung als neue, noch zu messende Ablesung des gewählten Ventils eintragen; seine früheren Ablesungen bleiben</translation>
    </message>
</context>
<context>
    <name>CProjectPropertiesDialog</name>
    <message>
        <source>Project Properties</source>
        <translation>Projekteigenschaften</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Site:</source>
        <translation>&amp;Objekt:</translation>
    </message>
    <message>
        <source>&amp;Engineer:</source>
        <translation>&amp;Bearbeiter:</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>Densit&amp;y:</source>
        <translation>D&amp;ichte:</translation>
    </message>
    <message>
        <source>Tolerance &amp;low:</source>
        <translation>Toleranz &amp;unten:</translation>
    </message>
    <message>
        <source>Tolerance &amp;high:</source>
        <translation>Toleranz ob&amp;en:</translation>
    </message>
    <message>
        <source>built-in catalogue</source>
        <translation>eingebauter Katalog</translation>
    </message>
    <message>
        <source>Valve data:</source>
        <translation>Ventildaten:</translation>
    </message>
    <message>
        <source>Density: </source>
        <translation>Dichte: </translation>
    </message>
    <message>
        <source>low</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>high</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>Tolerance %1: </source>
        <translation>Toleranz %1: </translation>
    </message>
    <message>
        <source>Fluid: </source>
        <translation>Medium: </translation>
    </message>
    <message>
        <source>Fl&amp;uid:</source>
        <translation>&amp;Medium:</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Wechseln</translation>
    </message>
    <message>
        <source>Built-in catalogue</source>
        <translation>Eingebauter Katalog</translation>
    </message>
    <message>
        <source>Published data</source>
        <translation>Veröffentlichte Daten</translation>
    </message>
    <message>
        <source>Valve data file...</source>
        <translation>Ventildatendatei...</translation>
    </message>
    <message>
        <source>published data</source>
        <translation>veröffentlichte Daten</translation>
    </message>
    <message>
        <source>Valve Data</source>
        <translation>Ventildaten</translation>
    </message>
    <message>
        <source>Catalogue files (*.TSK *.tsk *.csv *.json);;All files (*)</source>
        <translation>Katalogdateien (*.TSK *.tsk *.csv *.json);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CQuentorixApp</name>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>Save the Kv tables entered to the valve data?</source>
        <translation>Die eingegebenen Kv-Tabellen in den Ventildaten speichern?</translation>
    </message>
</context>
<context>
    <name>CShortcutsDlg</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
</context>
<context>
    <name>CTreePane</name>
    <message>
        <source>Filter valves</source>
        <translation>Ventile filtern</translation>
    </message>
    <message>
        <source>No valve matches “%1”.</source>
        <translation>Kein Ventil passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>CUserGuideDlg</name>
    <message>
        <source>User Guide</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>The user guide is missing from this build of the program.</source>
        <translation>Das Benutzerhandbuch fehlt in diesem Build des Programms.</translation>
    </message>
</context>
<context>
    <name>CatalogueFiles</name>
    <message>
        <source>Packed catalogue (*.TSK)</source>
        <translation>Gepackter Katalog (*.TSK)</translation>
    </message>
    <message>
        <source>Valve data CSV (*.csv)</source>
        <translation>Ventildaten CSV (*.csv)</translation>
    </message>
    <message>
        <source>Catalogue files (*.TSK *.tsk *.csv *.json)</source>
        <translation>Katalogdateien (*.TSK *.tsk *.csv *.json)</translation>
    </message>
    <message>
        <source>Packed catalogue (*.TSK *.tsk)</source>
        <translation>Gepackter Katalog (*.TSK *.tsk)</translation>
    </message>
    <message>
        <source>Valve data JSON (*.json)</source>
        <translation>Ventildaten JSON (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Built-in (illustrative)</source>
        <translation>Eingebaut (Beispielwerte)</translation>
    </message>
    <message>
        <source>Published data</source>
        <translation>Veröffentlichte Daten</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Datei: </translation>
    </message>
    <message>
        <source>The built-in catalogue: most of its Kv tables are illustrative. Open a file of your own valve data (File &gt; Open) to use the values of your data sheets.</source>
        <translation>Der eingebaute Katalog: die meisten seiner Kv-Tabellen sind Beispielwerte. Öffnen Sie eine Datei mit eigenen Ventildaten (Datei &gt; Öffnen), um die Werte Ihrer Datenblätter zu verwenden.</translation>
    </message>
    <message>
        <source>The published library: Kv tables transcribed from makers&apos; public data sheets; each size names its source.</source>
        <translation>Die veröffentlichte Bibliothek: Kv-Tabellen aus öffentlichen Datenblättern der Hersteller übertragen; jede Nennweite nennt ihre Quelle.</translation>
    </message>
    <message>
        <source>Own data (not saved)</source>
        <translation>Eigene Daten (nicht gespeichert)</translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>PDF page (*.pdf)</source>
        <translation>PDF-Seite (*.pdf)</translation>
    </message>
    <message>
        <source>The file name must end in .png, .svg or .pdf.</source>
        <translation>Der Dateiname muss auf .png, .svg oder .pdf enden.</translation>
    </message>
    <message>
        <source>Export Chart</source>
        <translation>Diagramm exportieren</translation>
    </message>
    <message>
        <source>Cannot export the chart to %1.
%2</source>
        <translation>Das Diagramm kann nicht nach %1 exportiert werden.
%2</translation>
    </message>
    <message>
        <source>Picture size:</source>
        <translation>Bildgröße:</translation>
    </message>
</context>
<context>
    <name>KvTableEditor</name>
    <message>
        <source>Kv Table</source>
        <translation>Kv-Tabelle</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>The language changes when Quentorix starts again.</source>
        <translation>Die Sprache wechselt beim nächsten Start von Quentorix.</translation>
    </message>
</context>
<context>
    <name>PresettingSheet</name>
    <message>
        <source>Pre-setting sheet: %1</source>
        <translation>Voreinstellungsblatt: %1</translation>
    </message>
    <message>
        <source>the page set-up&apos;s margins leave no room for the pre-setting sheet</source>
        <translation>die Ränder der Seiteneinrichtung lassen keinen Platz für das Voreinstellungsblatt</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Kennzeichen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Einbauort</translation>
    </message>
    <message>
        <source>Valve</source>
        <translation>Ventil</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Voreinstellung</translation>
    </message>
    <message>
        <source>Δp at design flow kPa</source>
        <translation>Δp bei Auslegungsdurchfluss kPa</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>cannot start the PDF file</source>
        <translation>die PDF-Datei kann nicht begonnen werden</translation>
    </message>
    <message>
        <source>the page is too narrow for the pre-setting sheet</source>
        <translation>die Seite ist zu schmal für das Voreinstellungsblatt</translation>
    </message>
    <message>
        <source>Site: %1</source>
        <translation>Objekt: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Set each valve&apos;s handwheel to the setting shown, then tick its box.</source>
        <translation>Jedes Ventil auf die angegebene Voreinstellung stellen, dann sein Kästchen abhaken.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>cannot write the PDF file</source>
        <translation>die PDF-Datei kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>PrintPreviewWindow</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>ProjectReport</name>
    <message>
        <source>Commissioning report: %1</source>
        <translation>Inbetriebnahmeprotokoll: %1</translation>
    </message>
    <message>
        <source>the page set-up&apos;s margins leave no room for the report</source>
        <translation>die Ränder der Seiteneinrichtung lassen dem Protokoll keinen Platz</translation>
    </message>
    <message>
        <source>cannot start the PDF file</source>
        <translation>die PDF-Datei kann nicht begonnen werden</translation>
    </message>
    <message>
        <source>the page is too narrow for the report&apos;s table</source>
        <translation>die Seite ist zu schmal für die Tabelle des Protokolls</translation>
    </message>
    <message>
        <source>Site: %1</source>
        <translation>Objekt: %1</translation>
    </message>
    <message>
        <source>Engineer: %1</source>
        <translation>Bearbeiter: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Valve data: %1</source>
        <translation>Ventildaten: %1</translation>
    </message>
    <message>
        <source>built-in catalogue</source>
        <translation>eingebauter Katalog</translation>
    </message>
    <message>
        <source>Density: %1 kg/m³    Tolerance of the flow: %2</source>
        <translation>Dichte: %1 kg/m³    Toleranz des Durchflusses: %2</translation>
    </message>
    <message>
        <source>Totals: %1</source>
        <translation>Gesamt: %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>cannot write the PDF file</source>
        <translation>die PDF-Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>... %1 more lines in the text report</source>
        <translation>... %1 weitere Zeilen im Textbericht</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>computed</source>
        <translation>berechnet</translation>
    </message>
    <message>
        <source>estimate</source>
        <translation>geschätzt</translation>
    </message>
    <message>
        <source>unreachable</source>
        <translation>nicht erreichbar</translation>
    </message>
    <message>
        <source>illustrative</source>
        <translation>Beispielwerte</translation>
    </message>
    <message>
        <source>given</source>
        <translation>angegeben</translation>
    </message>
    <message>
        <source>published</source>
        <translation>veröffentlicht</translation>
    </message>
    <message>
        <source>own</source>
        <translation>eigene</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>uncertain</source>
        <translation>unsicher</translation>
    </message>
    <message>
        <source>dp too low</source>
        <translation>Δp zu niedrig</translation>
    </message>
    <message>
        <source>dp out of range</source>
        <translation>Δp außerhalb des Messbereichs</translation>
    </message>
    <message>
        <source>use a decimal point, not a comma</source>
        <translation>Dezimalpunkt verwenden, kein Komma</translation>
    </message>
    <message>
        <source>use a decimal comma, not a point</source>
        <translation>Dezimalkomma verwenden, keinen Punkt</translation>
    </message>
    <message>
        <source>use %1 or %2</source>
        <translation>%1 oder %2 schreiben</translation>
    </message>
    <message>
        <source>use %1</source>
        <translation>%1 schreiben</translation>
    </message>
    <message>
        <source> is not a finite number</source>
        <translation> ist keine endliche Zahl</translation>
    </message>
    <message>
        <source> is not a number</source>
        <translation> ist keine Zahl</translation>
    </message>
    <message>
        <source> has no number</source>
        <translation> enthält keine Zahl</translation>
    </message>
    <message>
        <source> is too small</source>
        <translation> ist zu klein</translation>
    </message>
    <message>
        <source> is too large</source>
        <translation> ist zu groß</translation>
    </message>
    <message>
        <source> is negative</source>
        <translation> ist negativ</translation>
    </message>
    <message>
        <source> must be greater than zero</source>
        <translation> muss größer als null sein</translation>
    </message>
    <message>
        <source> is above the largest flow, %1 l/h</source>
        <translation> liegt über dem größten Durchfluss, %1 l/h</translation>
    </message>
    <message>
        <source> is below the smallest flow, %1 l/h</source>
        <translation> liegt unter dem kleinsten Durchfluss, %1 l/h</translation>
    </message>
    <message>
        <source> is above the largest pressure drop, 10 MPa (100 bar)</source>
        <translation> liegt über dem größten Differenzdruck, 10 MPa (100 bar)</translation>
    </message>
    <message>
        <source> is below the smallest pressure drop, 1 Pa</source>
        <translation> liegt unter dem kleinsten Differenzdruck, 1 Pa</translation>
    </message>
    <message>
        <source> is outside 500 to 2000 kg/m³</source>
        <translation> liegt außerhalb von 500 bis 2000 kg/m³</translation>
    </message>
    <message>
        <source> is not a plain number</source>
        <translation> ist keine einfache Zahl</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>is outside %1</source>
        <translation>liegt außerhalb von %1</translation>
    </message>
    <message>
        <source>has more than two decimals; a handwheel is set in hundredths</source>
        <translation>hat mehr als zwei Nachkommastellen; ein Handrad wird in Hundertsteln eingestellt</translation>
    </message>
</context>
<context>
    <name>document</name>
    <message>
        <source>not set</source>
        <translation>nicht eingestellt</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>nicht gemessen</translation>
    </message>
    <message>
        <source>within</source>
        <translation>in Toleranz</translation>
    </message>
    <message>
        <source>low</source>
        <translation>zu niedrig</translation>
    </message>
    <message>
        <source>high</source>
        <translation>zu hoch</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Kennzeichen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Einbauort</translation>
    </message>
    <message>
        <source>Valve</source>
        <translation>Ventil</translation>
    </message>
    <message>
        <source>Design flow l/h</source>
        <translation>Durchfluss Auslegung l/h</translation>
    </message>
    <message>
        <source>Design Δp kPa</source>
        <translation>Δp Auslegung kPa</translation>
    </message>
    <message>
        <source>Kv required</source>
        <translation>Kv erforderlich</translation>
    </message>
    <message>
        <source>Proposal</source>
        <translation>Vorschlag</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Voreinstellung</translation>
    </message>
    <message>
        <source>Kv</source>
        <translation>Kv</translation>
    </message>
    <message>
        <source>Measured Δp kPa</source>
        <translation>Δp gemessen kPa</translation>
    </message>
    <message>
        <source>Measured flow l/h</source>
        <translation>Durchfluss gemessen l/h</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>%1 valve: %2 within, %3 low, %4 high, %5 not measured, %6 not set</source>
        <translation>%1 Ventil: %2 in Toleranz, %3 zu niedrig, %4 zu hoch, %5 nicht gemessen, %6 nicht eingestellt</translation>
    </message>
    <message>
        <source>%1 valves: %2 within, %3 low, %4 high, %5 not measured, %6 not set</source>
        <translation>%1 Ventile: %2 in Toleranz, %3 zu niedrig, %4 zu hoch, %5 nicht gemessen, %6 nicht eingestellt</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Flow band l/h</source>
        <translation>Durchflussband l/h</translation>
    </message>
    <message>
        <source>Corrected</source>
        <translation>Korrigiert</translation>
    </message>
    <message>
        <source>Predicted l/h</source>
        <translation>Erwartet l/h</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Valve data of every valve: </source>
        <translation>Ventildaten aller Ventile: </translation>
    </message>
    <message>
        <source>Valve data of %1: </source>
        <translation>Ventildaten von %1: </translation>
    </message>
    <message>
        <source>built-in catalogue (illustrative values; check every value against the data sheet)</source>
        <translation>eingebauter Katalog (Beispielwerte; jeden Wert mit dem Datenblatt prüfen)</translation>
    </message>
    <message>
        <source>Illustrative values; check every value against the data sheet</source>
        <translation>Beispielwerte; jeden Wert mit dem Datenblatt prüfen</translation>
    </message>
    <message>
        <source>built-in catalogue (given values, not checked against a data sheet; check every value against the data sheet)</source>
        <translation>eingebauter Katalog (angegebene Werte, nicht mit einem Datenblatt geprüft; jeden Wert mit dem Datenblatt prüfen)</translation>
    </message>
    <message>
        <source>Given values, not checked against a data sheet; check every value against the data sheet</source>
        <translation>Angegebene Werte, nicht mit einem Datenblatt geprüft; jeden Wert mit dem Datenblatt prüfen</translation>
    </message>
    <message>
        <source>published</source>
        <translation>veröffentlicht</translation>
    </message>
    <message>
        <source>own data</source>
        <translation>eigene Daten</translation>
    </message>
    <message>
        <source>Valve data: built-in catalogue (illustrative values; check every value against the data sheet)</source>
        <translation>Ventildaten: eingebauter Katalog (Beispielwerte; jeden Wert mit dem Datenblatt prüfen)</translation>
    </message>
    <message>
        <source>Failed to save document.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>no design</source>
        <translation>ohne Auslegung</translation>
    </message>
    <message>
        <source>, %1 no design</source>
        <translation>, %1 ohne Auslegung</translation>
    </message>
</context>
<context>
    <name>res</name>
    <message>
        <source>Settings &amp;according to table</source>
        <translation>Voreinstellungen &amp;laut Tabelle</translation>
    </message>
    <message>
        <source>Settings step 0.&amp;1</source>
        <translation>Schrittweite 0,&amp;1</translation>
    </message>
    <message>
        <source>Settings step 0.0&amp;5</source>
        <translation>Schrittweite 0,0&amp;5</translation>
    </message>
    <message>
        <source>Settings step 0.0&amp;2</source>
        <translation>Schrittweite 0,0&amp;2</translation>
    </message>
    <message>
        <source>Settings step &amp;0.01</source>
        <translation>Schrittweite &amp;0,01</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard	Ctrl+C</source>
        <translation>In die Zwischenablage &amp;kopieren	Strg+C</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>&amp;Deutsch</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;Neu	Strg+N</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>Ö&amp;ffnen...	Strg+O</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>&amp;Speichern	Strg+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>New Pro&amp;ject</source>
        <translation>Neues Pro&amp;jekt</translation>
    </message>
    <message>
        <source>Open Projec&amp;t...</source>
        <translation>&amp;Projekt öffnen...</translation>
    </message>
    <message>
        <source>Save Project As...</source>
        <translation>Projekt speichern unter...</translation>
    </message>
    <message>
        <source>Project Propert&amp;ies...</source>
        <translation>Projekt&amp;eigenschaften...</translation>
    </message>
    <message>
        <source>Export Report...</source>
        <translation>Protokoll exportieren...</translation>
    </message>
    <message>
        <source>Page &amp;&amp; P&amp;rinter Setup...</source>
        <translation>Seite &amp;&amp; Drucker ein&amp;richten...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>&amp;Print	Ctrl+P</source>
        <translation>&amp;Drucken	Strg+P</translation>
    </message>
    <message>
        <source>Export C&amp;hart...</source>
        <translation>Dia&amp;gramm exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Strg+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Y</source>
        <translation>&amp;Wiederholen	Strg+Y</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>&amp;Ausschneiden	Strg+X</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>&amp;Kopieren	Strg+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Einfügen	Strg+V</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>&amp;Balancing	Ctrl+B</source>
        <translation>&amp;Abgleich	Strg+B</translation>
    </message>
    <message>
        <source>S&amp;ettings step</source>
        <translation>Sch&amp;rittweite</translation>
    </message>
    <message>
        <source>Thick Line</source>
        <translation>Dicke Linie</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Gitternetz</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>S&amp;prache</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Quentorix...</source>
        <translation>Ü&amp;ber Quentorix...</translation>
    </message>
    <message>
        <source>&amp;Thick Line in high res</source>
        <translation>Dic&amp;ke Linie in hoher Auflösung</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Command failed.</source>
        <translation>Der Befehl ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Cannot open the file %1.
The file does not exist.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden.
Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot open %1.
It is a folder, not a file.</source>
        <translation>%1 kann nicht geöffnet werden.
Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>Cannot open the file %1.
The file cannot be read.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden.
Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Cannot open %1.
It is not a regular file.</source>
        <translation>%1 kann nicht geöffnet werden.
Es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Show setting values in steps of 0.1
Step 0.1</source>
        <translation>Einstellwerte in Schritten von 0,1 zeigen
Schrittweite 0,1</translation>
    </message>
    <message>
        <source>Show setting values in steps of 0.05
Step 0.05</source>
        <translation>Einstellwerte in Schritten von 0,05 zeigen
Schrittweite 0,05</translation>
    </message>
    <message>
        <source>Show setting values in steps of 0.01
Step 0.01</source>
        <translation>Einstellwerte in Schritten von 0,01 zeigen
Schrittweite 0,01</translation>
    </message>
    <message>
        <source>Show setting values in table only
Step according to table</source>
        <translation>Nur die Einstellwerte der Tabelle zeigen
Schrittweite laut Tabelle</translation>
    </message>
    <message>
        <source>Change the page layout settings, printer and printing options
Page Setup</source>
        <translation>Seitenlayout, Drucker und Druckoptionen ändern
Seite einrichten</translation>
    </message>
    <message>
        <source>Show setting values in steps of 0.02
Step 0.02</source>
        <translation>Einstellwerte in Schritten von 0,02 zeigen
Schrittweite 0,02</translation>
    </message>
    <message>
        <source>Thick line in high resolution (=printing)
Thick Line</source>
        <translation>Dicke Linie in hoher Auflösung (=Druck)
Dicke Linie</translation>
    </message>
    <message>
        <source>Resize pane to fit contents
Resize Pane</source>
        <translation>Bereich an die Größe des Inhalts anpassen
Bereich anpassen</translation>
    </message>
    <message>
        <source>Show grid lines at the chart&apos;s labels
Grid</source>
        <translation>Gitterlinien an den Beschriftungen des Diagramms zeigen
Gitternetz</translation>
    </message>
    <message>
        <source>Save the chart as a PNG, SVG or PDF file
Export Chart</source>
        <translation>Das Diagramm als PNG-, SVG- oder PDF-Datei speichern
Diagramm exportieren</translation>
    </message>
    <message>
        <source>Find a valve by a part of its name
Filter Valves</source>
        <translation>Ein Ventil über einen Teil seines Namens finden
Ventile filtern</translation>
    </message>
    <message>
        <source>Show or hide the balancing pane: the setting for a design flow, the flow a measured pressure drop means, the sizes that fit
Balancing</source>
        <translation>Den Abgleichbereich zeigen oder ausblenden: die Voreinstellung für einen Auslegungsdurchfluss, der Durchfluss zu einem gemessenen Differenzdruck, die passenden Nennweiten
Abgleich</translation>
    </message>
    <message>
        <source>Start a balancing project with no valves
New Project</source>
        <translation>Ein Abgleichprojekt ohne Ventile beginnen
Neues Projekt</translation>
    </message>
    <message>
        <source>Open a balancing project file
Open Project</source>
        <translation>Eine Abgleichprojektdatei öffnen
Projekt öffnen</translation>
    </message>
    <message>
        <source>Save the balancing project
Save Project</source>
        <translation>Das Abgleichprojekt speichern
Projekt speichern</translation>
    </message>
    <message>
        <source>Save the balancing project with a new name
Save Project As</source>
        <translation>Das Abgleichprojekt unter einem neuen Namen speichern
Projekt speichern unter</translation>
    </message>
    <message>
        <source>Edit the project&apos;s name, site, engineer, date, fluid density and flow tolerance
Project Properties</source>
        <translation>Name, Objekt, Bearbeiter, Datum, Dichte des Mediums und Durchflusstoleranz des Projekts bearbeiten
Projekteigenschaften</translation>
    </message>
    <message>
        <source>Write the commissioning report as PDF or CSV
Export Report</source>
        <translation>Das Inbetriebnahmeprotokoll als PDF oder CSV schreiben
Protokoll exportieren</translation>
    </message>
    <message>
        <source>Add a valve of the size selected in the tree
Add Valve</source>
        <translation>Ein Ventil der im Baum gewählten Nennweite hinzufügen
Ventil hinzufügen</translation>
    </message>
    <message>
        <source>Remove the selected valve from the project
Remove Valve</source>
        <translation>Das gewählte Ventil aus dem Projekt entfernen
Ventil entfernen</translation>
    </message>
    <message>
        <source>Redo the last undone action
Redo</source>
        <translation>Die zuletzt rückgängig gemachte Aktion wiederholen
Wiederholen</translation>
    </message>
    <message>
        <source>Show the program in the system&apos;s language from its next start
System Language</source>
        <translation>Das Programm ab dem nächsten Start in der Sprache des Systems zeigen
Systemsprache</translation>
    </message>
    <message>
        <source>Show the program in English from its next start
English</source>
        <translation>Das Programm ab dem nächsten Start auf Englisch zeigen
English</translation>
    </message>
    <message>
        <source>Show the program in German from its next start
Deutsch</source>
        <translation>Das Programm ab dem nächsten Start auf Deutsch zeigen
Deutsch</translation>
    </message>
    <message>
        <source>Create a new document
New</source>
        <translation>Ein neues Dokument erstellen
Neu</translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation>Ein vorhandenes Dokument öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation>Das aktive Dokument speichern
Speichern</translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation>Das aktive Dokument unter einem neuen Namen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Print the chart
Print</source>
        <translation>Das Diagramm drucken
Drucken</translation>
    </message>
    <message>
        <source>Display the printed page
Print Preview</source>
        <translation>Die gedruckte Seite anzeigen
Druckvorschau</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Dieses Dokument öffnen</translation>
    </message>
    <message>
        <source>Quit the application
Exit</source>
        <translation>Das Programm beenden
Beenden</translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation>Die letzte Aktion rückgängig machen
Rückgängig</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen
Ausschneiden</translation>
    </message>
    <message>
        <source>Copy the settings table to the Clipboard
Copy</source>
        <translation>Die Einstelltabelle in die Zwischenablage kopieren
Kopieren</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Den Inhalt der Zwischenablage einfügen
Einfügen</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Die Symbolleiste zeigen oder ausblenden
Symbolleiste ein/aus</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Die Statusleiste zeigen oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen
Über</translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation>Zum nächsten Fensterbereich wechseln
Nächster Bereich</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane
Previous Pane</source>
        <translation>Zum vorherigen Fensterbereich zurückwechseln
Vorheriger Bereich</translation>
    </message>
    <message>
        <source>Open &amp;Library</source>
        <translation>Bib&amp;liothek öffnen</translation>
    </message>
    <message>
        <source>&amp;Published data</source>
        <translation>&amp;Veröffentlichte Daten</translation>
    </message>
    <message>
        <source>New &amp;Valve Size...</source>
        <translation>Neue &amp;Nennweite...</translation>
    </message>
    <message>
        <source>Edit &amp;Kv Table...</source>
        <translation>Kv-&amp;Tabelle bearbeiten...</translation>
    </message>
    <message>
        <source>Show the published library: Kv tables transcribed from makers&apos; data sheets, each with its source
Published Data</source>
        <translation>Die veröffentlichte Bibliothek zeigen: Kv-Tabellen aus den Datenblättern der Hersteller, jede mit ihrer Quelle
Veröffentlichte Daten</translation>
    </message>
    <message>
        <source>Type or paste the Kv table of a valve size from its data sheet
New Valve Size</source>
        <translation>Die Kv-Tabelle einer Nennweite aus ihrem Datenblatt eingeben oder einfügen
Neue Nennweite</translation>
    </message>
    <message>
        <source>Edit the Kv table of the selected size
Edit Kv Table</source>
        <translation>Die Kv-Tabelle der gewählten Nennweite bearbeiten
Kv-Tabelle bearbeiten</translation>
    </message>
    <message>
        <source>Save Project	Ctrl+Alt+S</source>
        <translation>Projekt speichern	Strg+Alt+S</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>Projekt schließen</translation>
    </message>
    <message>
        <source>Close the balancing project, asking to save its changes
Close Project</source>
        <translation>Das Abgleichprojekt schließen und dabei fragen, ob Änderungen gespeichert werden sollen
Projekt schließen</translation>
    </message>
    <message>
        <source>There is too much data to fit into 32kB!</source>
        <translation>Die Daten passen nicht in 32 kB!</translation>
    </message>
    <message>
        <source>&amp;Filter Valves	Ctrl+F</source>
        <translation>Ventile &amp;filtern	Strg+F</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>Record the proposal as the setting made on the selected valve
Set as Proposed</source>
        <translation>Den Vorschlag als vorgenommene Einstellung des gewählten Ventils übernehmen
Vorschlag übernehmen</translation>
    </message>
    <message>
        <source>List the keys of the main window and their commands
Keyboard Shortcuts</source>
        <translation>Die Tasten des Hauptfensters und ihre Befehle auflisten
Tastenkürzel</translation>
    </message>
    <message>
        <source>Import Design Values...</source>
        <translation>Auslegungswerte importieren...</translation>
    </message>
    <message>
        <source>Export Pre-setting Sheet...</source>
        <translation>Voreinstellungsblatt exportieren...</translation>
    </message>
    <message>
        <source>Write each valve&apos;s setting to make, sorted by location, as PDF
Export Pre-setting Sheet</source>
        <translation>Die Voreinstellung jedes Ventils, nach Einbauort sortiert, als PDF schreiben
Voreinstellungsblatt exportieren</translation>
    </message>
    <message>
        <source>Add the valves of a CSV spreadsheet of design values to the project
Import Design Values</source>
        <translation>Die Ventile einer CSV-Tabelle mit Auslegungswerten zum Projekt hinzufügen
Auslegungswerte importieren</translation>
    </message>
    <message>
        <source>&amp;User Guide	F1</source>
        <translation>Be&amp;nutzerhandbuch	F1</translation>
    </message>
    <message>
        <source>Read how to use the program
User Guide</source>
        <translation>Lesen, wie das Programm benutzt wird
Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Recent Project</source>
        <translation>Zuletzt geöffnetes Projekt</translation>
    </message>
</context>
<context>
    <name>views</name>
    <message>
        <source>Pos</source>
        <translation>Stellung</translation>
    </message>
    <message>
        <source>Could not start the print job.</source>
        <translation>Der Druckauftrag konnte nicht gestartet werden.</translation>
    </message>
</context>
</TS>
