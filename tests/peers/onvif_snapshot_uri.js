// Reads a camera's time and the snapshot address of its first media profile with the npm "onvif" package,
// an ONVIF client written by others: node onvif_snapshot_uri.js NODE_MODULES HOST PORT USER PASSWORD.
// Prints one JSON line.
const { Cam } = require(process.argv[2] + '/onvif');
const [host, port, username, password] = process.argv.slice(3);

const camera = new Cam({ hostname: host, port: Number(port), username, password, autoconnect: false, timeout: 5000 });
const fail = (step, error) => {
    console.log(JSON.stringify({ error: step + ': ' + error.message }));
    process.exit(1);
};
camera.getSystemDateAndTime((timeError, time) => {
    if (timeError) fail('time', timeError);
    camera.getCapabilities((capabilitiesError) => {
        if (capabilitiesError) fail('capabilities', capabilitiesError);
        camera.getProfiles((profilesError, profiles) => {
            if (profilesError) fail('profiles', profilesError);
            const profileToken = profiles[0].$.token;
            camera.getSnapshotUri({ profileToken }, (uriError, answer) => {
                if (uriError) fail('snapshot uri', uriError);
                console.log(JSON.stringify({ time: time.toISOString(), profile: profileToken, uri: answer.uri }));
            });
        });
    });
});
