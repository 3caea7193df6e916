#pragma once
// The program's settings: config.ini beside the program, read once at start-up into one object that
// start-up hands to the shared data module (and through it to the connection), the login and the
// database settings dialog. Routines called from everywhere (cipher key, mail, backup, lookups,
// TUtil::LeIni) reach the same object through the data module. The built-in defaults are the
// member initialisers below and nowhere else.
#include "platform/settings/ini_file.h"

#include <QList>
#include <QString>
#include <optional>

// One company of the login list: [BD] E<n> (database) and EL<n> (caption).
struct TEmpresaConfig {
    QString base;
    QString nome;
    bool operator==(const TEmpresaConfig&) const = default;
};

// [CONSULTA]: the public lookup pages (scheme, host and optional port; the paths are fixed), the
// suffix of the captcha field names, the PEM file of trusted CAs (empty: the system's store), the
// time-out of a whole exchange in milliseconds and the largest answer taken, in bytes.
struct TConfigConsulta {
    QString urlCNPJ = QStringLiteral("https://www.receita.fazenda.gov.br");
    QString urlCPF = QStringLiteral("https://www.receita.fazenda.gov.br");
    QString urlIBGE = QStringLiteral("https://www.ibge.gov.br");
    QString sufixoCaptcha = QStringLiteral("_novo");
    QString caBundle;
    int timeoutMs = 30000;
    qint64 tamanhoMaximoResposta = 32 * 1024 * 1024;   // tamanho_maximo_resposta
};

class TConfiguracao {
public:
    // [PARAMETRO]
    QString host;    // ip: empty leaves the driver's default
    QString porta;   // porta, as written: empty leaves the driver's default
    QString usuario = QStringLiteral("K7wpRt2xQe");   // database user and password
    QString senha = QStringLiteral("Mx8dWo4tLb");
    // tls_ca: the PEM file of the authority that signed the database server's certificate; when
    // set, a server across the network is reached only through TLS, its certificate confirmed by
    // it (empty: TLS whenever the server offers it).
    QString tlsCa;
    // The key text the program had built in: values written before a key of their own was set are
    // under it, so it is still tried when reading them (never for writing).
    static inline const QString kChaveCifraAntiga = QStringLiteral("#kq7715!&^%!@908");
    QString chaveCifra = kChaveCifraAntiga;   // chave_cifra (empty: the former built-in key)
    // Whether config.ini names a key (else TUtil::ChaveCifra makes one at first use and keeps it).
    bool chaveCifraPropria = false;
    // [BD]: up to 50 companies, ending at the first missing or empty E<n>.
    QList<TEmpresaConfig> empresas;
    // [EMAIL]: tls_implicito (not a number: decided by the port, 465) and arquivo_ca.
    std::optional<bool> emailTlsImplicito;
    QString emailArquivoCa;
    // [BACKUP] pasta_dump: where the dump program is looked for first.
    QString pastaDump;
    TConfigConsulta consulta;

    // The defaults, tied to no file.
    TConfiguracao() = default;
    // The file read now; a missing file gives the defaults (and is created by the first write).
    static TConfiguracao Ler(const QString& arquivo);
    // config.ini in the program's folder.
    static QString ArquivoPrograma();

    const QString& arquivo() const { return arquivo_; }

    // Writes [PARAMETRO] ip and porta, the only keys the program writes, then takes them as host and
    // porta. Throws std::runtime_error when the file cannot be written; host and porta stay then.
    void GravarServidor(const QString& ip, const QString& porta);

    // Any key, as read at start (and changed by Gravar since): what TUtil::LeIni answers.
    QString Valor(const QString& secao, const QString& chave, const QString& padrao) const;
    // Writes one key to the file and to this object (the typed values follow). Throws like
    // GravarServidor.
    void Gravar(const QString& secao, const QString& chave, const QString& valor);

private:
    void aplicarTexto();   // the typed values from texto_
    QString arquivo_;
    zel::settings::IniText texto_;
};
