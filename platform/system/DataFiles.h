#pragma once
// The files and folders of the data library the program keeps in its settings:
// the default data file of each kind and the 23 data-library folders. Plain
// values, so that forms can use them without the main window.
#include <string>

// The default data file of each kind: a full path or "Not defined".
struct DefaultDataFiles {
    std::string DefaultZoneShieldFile, DefaultLightningFile, DefaultEMPFile,
        DefaultRadioTransmitterFile, DefaultRadarFile, DefaultRadioBackgroundFile,
        DefaultEmissionFile, DefaultImmunityFile, DefaultRadioPropertiesFile, DefaultEquivalentFile,
        DefaultFilterFile, DefaultCableFile, DefaultTowerFile;
};

// The 23 data-library folders, each a full path ending in "/".
struct DataLibraryFolders {
    std::string PathProject, PathPorts, PathEMP, PathFilter, PathRE, PathREMeas, PathREStand,
        PathRS, PathCablePara, PathCableShield, PathCircuit, PathModulesZone, PathModulesFunit,
        PathRadar, PathRadio, PathRadiotransGen, PathRadiotransMeas, PathZoneshield, PathTestgen,
        PathLightning, PathTimeData, PathFreqData, PathSolver;
};
