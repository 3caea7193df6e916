#pragma once
// The library's configuration in the user's registry (the ini stand-in of platform/settings):
// key TALVORENFE with its subkeys eMail and Proxy, and key talvorenfeapplication with the
// issuer's sample data. Every read names its own default.
#include <QString>

namespace tv {

inline const QString ChaveTalvore = QStringLiteral("HKEY_CURRENT_USER\\TALVORENFE");
inline const QString ChaveEmail = QStringLiteral("HKEY_CURRENT_USER\\TALVORENFE\\eMail");
inline const QString ChaveProxy = QStringLiteral("HKEY_CURRENT_USER\\TALVORENFE\\Proxy");
inline const QString ChaveAplicacao = QStringLiteral("HKEY_CURRENT_USER\\talvorenfeapplication");
// Where the built-in defaults that are secrets live, so that a site can change them.
inline const QString ChavePadroes = QStringLiteral("HKEY_CURRENT_USER\\TALVORENFE\\Padroes");

// The arguments of ChecaRegistro, in their order.
struct ArgumentosRegistro {
    QString modelo, serie, unidadeFederada, ambiente, cnpj, noSerieCertificado,
        unidadeFederadaCodigo, tipoDanfe, totalizarCfop, servidorSmtp, senhaEmail, nome, ssl, email,
        proxyHost, proxyPorta, proxySenha, proxyUsuario;
};

// The arguments LeConfiguracao uses when it creates a missing key.
ArgumentosRegistro ArgumentosPadrao();

// The mail password and certificate serial defaults: settings under ChavePadroes, so a host can
// set its own; a missing setting gives the fixed placeholder that installs have always used.
QString SenhaEmailPadrao();
QString NoSerieCertificadoPadrao();
inline const QString CnpjExemplo = QStringLiteral("11222333000181");

// The folder of the executable that loaded the library, with a trailing "/".
QString PastaHost();

// Writes the whole configuration; throws std::runtime_error when the registry cannot be written.
void ChecaRegistro(const ArgumentosRegistro& a);

// The value's text, cut to 255 bytes as a short text; `padrao` when the value is missing. A
// missing key is created with the defaults after the three warnings; a failure is reported and
// yields the default.
QString LeConfiguracao(const QString& valor, const QString& padrao);

// The six service addresses of the test environment, in the order of the configuration table.
struct Endereco { const char* valor; const char* url; };
extern const Endereco EnderecosTeste[6];

} // namespace tv
