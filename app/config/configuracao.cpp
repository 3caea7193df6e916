#include "app/config/configuracao.h"

#include "platform/sys/system.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kParametro = QStringLiteral("PARAMETRO");
const QString kBD = QStringLiteral("BD");
const QString kEmail = QStringLiteral("EMAIL");
const QString kBackup = QStringLiteral("BACKUP");
const QString kConsulta = QStringLiteral("CONSULTA");
constexpr int kMaxEmpresas = 50;
} // namespace

QString TConfiguracao::ArquivoPrograma() { return zel::sys::programFile(QStringLiteral("config.ini")); }

TConfiguracao TConfiguracao::Ler(const QString& arquivo)
{
    TConfiguracao c;
    c.arquivo_ = arquivo;
    // A file left readable by others (written before, or by hand) may hold the database password.
    const QFileDevice::Permissions doDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const QFileDevice::Permissions atuais = QFile::permissions(arquivo);
    if (QFileInfo::exists(arquivo) && (atuais & ~doDono))
        QFile::setPermissions(arquivo, atuais & doDono);
    c.texto_ = zel::settings::IniFile(arquivo).text();
    c.aplicarTexto();
    return c;
}

void TConfiguracao::aplicarTexto()
{
    const TConfiguracao padrao;
    const zel::settings::IniText& t = texto_;
    host = t.readString(kParametro, QStringLiteral("ip"));
    porta = t.readString(kParametro, QStringLiteral("porta"));
    usuario = t.readString(kParametro, QStringLiteral("usuario"), padrao.usuario);
    senha = t.readString(kParametro, QStringLiteral("senha"), padrao.senha);
    tlsCa = t.readString(kParametro, QStringLiteral("tls_ca")).trimmed();
    chaveCifra = t.readString(kParametro, QStringLiteral("chave_cifra"));
    chaveCifraPropria = !chaveCifra.isEmpty();
    if (chaveCifra.isEmpty())
        chaveCifra = padrao.chaveCifra;

    empresas.clear();
    for (int i = 1; i <= kMaxEmpresas; ++i) {
        const QString base = t.readString(kBD, QStringLiteral("E%1").arg(i));
        if (base.isEmpty())
            break;
        empresas.append({base, t.readString(kBD, QStringLiteral("EL%1").arg(i))});
    }

    bool ok = false;
    const int tls = t.readString(kEmail, QStringLiteral("tls_implicito")).toInt(&ok);
    emailTlsImplicito = ok ? std::optional<bool>(tls != 0) : std::nullopt;
    emailArquivoCa = t.readString(kEmail, QStringLiteral("arquivo_ca"));

    pastaDump = t.readString(kBackup, QStringLiteral("pasta_dump")).trimmed();

    const TConfigConsulta& cp = padrao.consulta;
    consulta.urlCNPJ = t.readString(kConsulta, QStringLiteral("url_cnpj"), cp.urlCNPJ).trimmed();
    consulta.urlCPF = t.readString(kConsulta, QStringLiteral("url_cpf"), cp.urlCPF).trimmed();
    consulta.urlIBGE = t.readString(kConsulta, QStringLiteral("url_ibge"), cp.urlIBGE).trimmed();
    consulta.sufixoCaptcha = t.readString(kConsulta, QStringLiteral("sufixo_captcha"), cp.sufixoCaptcha).trimmed();
    consulta.caBundle = t.readString(kConsulta, QStringLiteral("ca_bundle")).trimmed();
    consulta.timeoutMs = t.readInteger(kConsulta, QStringLiteral("timeout"), cp.timeoutMs);
    bool tamanhoOk = false;
    const qint64 tamanho = t.readString(kConsulta, QStringLiteral("tamanho_maximo_resposta")).trimmed().toLongLong(&tamanhoOk);
    consulta.tamanhoMaximoResposta = tamanhoOk && tamanho > 0 ? tamanho : cp.tamanhoMaximoResposta;
}

QString TConfiguracao::Valor(const QString& secao, const QString& chave, const QString& padrao) const
{
    return texto_.readString(secao, chave, padrao);
}

void TConfiguracao::Gravar(const QString& secao, const QString& chave, const QString& valor)
{
    zel::settings::IniFile(arquivo_).writeString(secao, chave, valor);
    texto_.writeString(secao, chave, valor);
    aplicarTexto();
}

void TConfiguracao::GravarServidor(const QString& ip, const QString& p)
{
    zel::settings::IniFile arquivo(arquivo_);
    arquivo.writeString(kParametro, QStringLiteral("ip"), ip);
    arquivo.writeString(kParametro, QStringLiteral("porta"), p);
    texto_.writeString(kParametro, QStringLiteral("ip"), ip);
    texto_.writeString(kParametro, QStringLiteral("porta"), p);
    aplicarTexto();
}
