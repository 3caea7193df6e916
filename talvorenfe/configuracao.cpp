#include "talvorenfe/configuracao.h"

#include "platform/settings/registro.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"

#include <QFileInfo>
#include <exception>

namespace tv {

using zel::settings::Registro;

namespace {
// The standard warning box: the host application's caption, one OK button.
void AvisoPadrao(const QString& texto)
{
    dialogo().mensagem(QString(), texto, TipoMensagem::Aviso, BtnOk, mrOk);
}
} // namespace

const Endereco EnderecosTeste[6] = {
    {"NfeRecepcao", "https://homologacao.nfe.fazenda.mg.gov.br/ws/Nferecepcao/NFeRecepcao2.asmx"},
    {"NfeRetRecepcao", "https://homologacao.nfe.fazenda.mg.gov.br/ws/NfeRetRecepcao/NfeRetRecepcao2.asmx"},
    {"NfeCancelamento", "https://homologacao.nfe.fazenda.mg.gov.br/ws/NfeCancelamento/NfeCancelamento2.asmx"},
    {"NfeInutilizacao", "https://homologacao.nfe.fazenda.mg.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
    {"NfeConsultaProtocolo", "https://homologacao.nfe.fazenda.mg.gov.br/ws/NfeConsulta/NfeConsulta2.asmx"},
    {"NfeStatusServico", "https://homologacao.nfe.fazenda.mg.gov.br/ws/nfestatusservico/NfeStatusServico2.asmx"},
};

QString SenhaEmailPadrao()
{
    return Registro().leTexto(ChavePadroes, QStringLiteral("SenhaEmail"), QStringLiteral("kivolutrapez"));
}

QString NoSerieCertificadoPadrao()
{
    return Registro().leTexto(ChavePadroes, QStringLiteral("NoSerieCertificado"), QStringLiteral("xxx"));
}

ArgumentosRegistro ArgumentosPadrao()
{
    ArgumentosRegistro a;
    a.modelo = QStringLiteral("55");
    a.serie = QStringLiteral("1");
    a.unidadeFederada = QStringLiteral("MG");
    a.ambiente = QStringLiteral("2");
    a.cnpj = CnpjExemplo;
    a.noSerieCertificado = NoSerieCertificadoPadrao();
    a.unidadeFederadaCodigo = QStringLiteral("31");
    a.tipoDanfe = QStringLiteral("1");
    a.totalizarCfop = QStringLiteral("0");
    a.servidorSmtp = QStringLiteral("smtp.seuprovedor.com.br");
    a.senhaEmail = SenhaEmailPadrao();
    a.nome = QStringLiteral("Seu Nome de Email");
    a.ssl = QStringLiteral("0");
    a.email = QStringLiteral("seuemail@seuprovedor.com.br");
    return a;
}

QString PastaHost()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).absolutePath() + QLatin1Char('/');
}

void ChecaRegistro(const ArgumentosRegistro& a)
{
    Registro r;
    const QString host = PastaHost();
    auto w = [&](const QString& chave, const char* valor, const QString& texto) {
        r.escreveTexto(chave, QString::fromLatin1(valor), texto);
    };
    // Written only while missing: a host that calls this at every start must not switch the
    // trace off nor put back the test addresses someone set by hand.
    auto wSeFalta = [&](const QString& chave, const char* valor, const QString& texto) {
        if (!r.valorExiste(chave, QString::fromLatin1(valor)))
            w(chave, valor, texto);
    };
    r.criaChave(ChaveTalvore);
    w(ChaveTalvore, "Modelo", a.modelo);
    w(ChaveTalvore, "Serie", a.serie);
    w(ChaveTalvore, "DataPacket", host + QStringLiteral("nfe/DtPkt.xtr"));
    w(ChaveTalvore, "DataPacketFormSeg", host + QStringLiteral("nfe/DtPktFS.xtr"));
    w(ChaveTalvore, "Schemas", QStringLiteral("nfe/schemas/"));
    w(ChaveTalvore, "DanfeLogo", host + QStringLiteral("nfe/logo.jpg"));
    w(ChaveTalvore, "UnidadeFederada", a.unidadeFederada);
    w(ChaveTalvore, "Ambiente", a.ambiente);
    w(ChaveTalvore, "NoSerieCertificado", a.noSerieCertificado);
    w(ChaveTalvore, "CNPJ", a.cnpj);
    wSeFalta(ChaveTalvore, "AtivaTrace", QStringLiteral("0"));
    for (const Endereco& e : EnderecosTeste)
        wSeFalta(ChaveTalvore, e.valor, QString::fromLatin1(e.url));
    w(ChaveTalvore, "VerProc", QStringLiteral("2.00"));
    w(ChaveTalvore, "UnidadeFederadaCodigo", a.unidadeFederadaCodigo);
    w(ChaveTalvore, "PathPrincipal", host);
    w(ChaveTalvore, "TipoDanfe", a.tipoDanfe);
    w(ChaveTalvore, "TotalizarCfop", a.totalizarCfop);

    r.criaChave(ChaveEmail);
    w(ChaveEmail, "ServidorSMTP", a.servidorSmtp);
    w(ChaveEmail, "Senha", a.senhaEmail);
    w(ChaveEmail, "Nome", a.nome);
    w(ChaveEmail, "SSL", a.ssl);
    w(ChaveEmail, "eMail", a.email);
    w(ChaveEmail, "NomeExibicao", QStringLiteral("Talvore NF-e"));

    r.criaChave(ChaveProxy);
    w(ChaveProxy, "Host", a.proxyHost);
    w(ChaveProxy, "Porta", a.proxyPorta);
    w(ChaveProxy, "Senha", a.proxySenha);
    w(ChaveProxy, "Usuario", a.proxyUsuario);

    r.criaChave(ChaveAplicacao);
    w(ChaveAplicacao, "IE", QStringLiteral("ISENTO"));
    w(ChaveAplicacao, "CodMunicipio", QStringLiteral("3106200"));
    w(ChaveAplicacao, "Municipio", QStringLiteral("Belo Horizonte"));
    w(ChaveAplicacao, "Fantasia", QStringLiteral("Empresa Exemplo"));
    w(ChaveAplicacao, "Razao", QStringLiteral("Empresa Exemplo Ltda"));
    w(ChaveAplicacao, "Endereco", QStringLiteral("Rua Exemplo"));
    w(ChaveAplicacao, "Complemento", QString());
    w(ChaveAplicacao, "Numero", QStringLiteral("100"));
    w(ChaveAplicacao, "Bairro", QStringLiteral("Centro"));
    w(ChaveAplicacao, "Cep", QStringLiteral("30110000"));
    w(ChaveAplicacao, "Telefone", QStringLiteral("3132220000"));
}

QString LeConfiguracao(const QString& valor, const QString& padrao)
{
    try {
        Registro r;
        if (r.chaveExiste(ChaveTalvore))
            return CortaTextoCurto(r.leTexto(ChaveTalvore, valor, padrao));
        AvisoPadrao(QStringLiteral("Não foi possível localizar a chave do registro.") + CR
                                  + QStringLiteral("Isto pode causar serios problemas de configuração."));
        ChecaRegistro(ArgumentosPadrao());
        AvisoPadrao(
            QStringLiteral("ATENÇÃO! Foi criado uma nova chave do registro, com valor padrão.") + CR
            + QStringLiteral("Verifique a chamda a procedure ChecaRegistro no seu ERP."));
        AvisoPadrao(
            QStringLiteral("ATENÇÃO! Verifique se a chave de registro \"TALVORENFE\" locallizada dentro de "
                           "\"HKEY_USERS\", ")
            + CR + QStringLiteral("contém valores corretos, se necessário modifique-os manualmente."));
        return padrao;
    } catch (const std::exception& e) {
        AvisoPadrao(
            QStringLiteral("Ocorreu um erro ao tentar localizar um parametro no arquivo de configuração!") + CR
            + QStringLiteral("Verifique se o arquivo de configuração existe e está configurado corretamente.")
            + CR + QString::fromUtf8(e.what()));
        return padrao;
    }
}

} // namespace tv
