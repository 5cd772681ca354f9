# Enciphering readable JSON into EncryptedDataFiles at build time (filled in with the encrypt-asset tool).
