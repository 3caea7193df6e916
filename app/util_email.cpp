#include "app/util_email.h"

#include "app/db/dm_bd.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/net/smtp_mailer.h"
#include "platform/report/documento.h"
#include "platform/sys/arquivo_em_gravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <utility>
#include <vector>

namespace TUtil {

namespace {

using Tabela = std::vector<std::pair<const char*, const char*>>;

QString substituir(QString texto, const zel::db::DataSet& ds, const Tabela& tabela)
{
    for (const auto& [marcador, campo] : tabela)
        texto.replace(QLatin1String(marcador), ds.field(QLatin1String(campo)).asString(), Qt::CaseInsensitive);
    return texto;
}

Tabela tabelaPedido(const char* id, const char* numeroCliente, const char* cadastro, const char* validade,
                    const char* entrega)
{
    return {{"@CODIGO", id},
            {"@NUMERO_DO_CLIENTE", numeroCliente},
            {"@NOME_CLIENTE", "NOME_CLIENTE"},
            {"@NOME_VENDEDOR", "FUN_NOME"},
            {"@NOME_TRANSPORTADORA", "NOME_TRANSPORTADORA"},
            {"@DATA_CADASTRO", cadastro},
            {"@DATA_VALIDADE", validade},
            {"@DATA_ENTREGA", entrega},
            {"@NOME_COMPRADOR", "PRR_NOME"},
            {"@TELEFONE_COMPRADOR", "PRR_TELEFONE_1"},
            {"@EMAIL_COMPRADOR", "PRR_EMAIL"}};
}

} // namespace

QString SubstituirTextoNotaFiscal(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet,
                      {{"@NUMERO", "NFE_NNF"}, {"@NOME_CLIENTE", "PRT_NOME"}, {"@CHAVE", "NFE_CHAVE"}});
}

QString SubstituirTextoNotaFiscalServico(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet, {{"@NUMERO", "NFS_NUMERO"}, {"@NOME_CLIENTE", "PRT_NOME"}});
}

QString SubstituirTextoVenda(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet,
                      tabelaPedido("VND_ID", "VND_NUMERO_CLIENTE", "VND_DATA_CADASTRO", "VND_DATA_VALIDADE",
                                   "VND_DATA_ENTREGA"));
}

QString SubstituirTextoOrcamento(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet,
                      tabelaPedido("ORC_ID", "ORC_NUMERO_CLIENTE", "ORC_DATA_CADASTRO", "ORC_DATA_VALIDADE",
                                   "ORC_DATA_ENTREGA"));
}

QString SubstituirTextoOrdemCompra(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet,
                      {{"@CODIGO", "SOC_ID"},
                       {"@NUMERO", "SOC_NUMERO"},
                       {"@NOME_COMPRADOR", "FUN_NOME"},
                       {"@NOME_TRANSPORTADORA", "PRT_NOME_TRANSPORTADORA"},
                       {"@DATA_CADASTRO", "SOC_DATA_CADASTRO"},
                       {"@DATA_VALIDADE", "SOC_DATA_VALIDADE"},
                       {"@DATA_ENTREGA", "SOC_DATA_ENTREGA"},
                       {"@NOME_CONTATO", "PRR_NOME"},
                       {"@TELEFONE_CONTATO", "PRR_TELEFONE_1"},
                       {"@EMAIL_CONTATO", "PRR_EMAIL"}});
}

QString SubstituirTextoCotacao(const QString& Texto, const zel::db::DataSet& DataSet)
{
    return substituir(Texto, DataSet, {{"@CODIGO", "SCT_ID"}, {"@DATA_CADASTRO", "SCT_DATA"}});
}

void EnviarEmail(const QString& Codigo, const QString& Para, const QString& Titulo, const QString& Corpo,
                 const QString& Caminho, const ExportarPdf& Relatorio, TTipoEnvioEmail /*TipoEnvioEmail*/,
                 const QString& Host, const QString& De, const QString& Senha, int Porta, bool EhHtml,
                 bool ConfirmacaoLeitura, bool SSL, bool TSL, const QStringList* CopiasOcultas)
{
    if (!zel::sys::criarPastaPrivada(Caminho))
        throw std::runtime_error(("Não foi possível criar a pasta " + Caminho).toStdString());
    const QString arquivo = Caminho + Codigo + QStringLiteral(".pdf");
    Relatorio(arquivo);
    if (!QFileInfo(arquivo).isFile())
        throw std::runtime_error(("Não foi possível gerar o arquivo " + arquivo).toStdString());

    zel::net::SmtpMailer m;
    m.host = Host;
    m.porta = Porta;
    // Never in clear: implicit TLS when asked for SSL, STARTTLS required otherwise (TSL or not).
    m.tlsImplicito = SSL;
    (void)TSL;
    m.caBundle = DM_Bd().Configuracao().emailArquivoCa;
    m.usuario = De;
    m.senha = Senha;
    m.remetente = De;
    m.para = {Para};
    if (CopiasOcultas)
        for (const QString& l : *CopiasOcultas)
            if (!l.trimmed().isEmpty())
                m.copiaOculta << l.trimmed();
    m.assunto = Titulo;
    m.html = EhHtml;
    m.confirmacaoLeitura = ConfirmacaoLeitura;
    m.corpo = Corpo;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível ler o anexo " + arquivo).toStdString());
    // "Arquivo" is the attachment's description; the reader sees the file's own name.
    m.anexar(QFileInfo(arquivo).fileName(), f.readAll(), QStringLiteral("application/pdf"));
    if (!m.enviar())
        throw std::runtime_error(m.ultimoErro().toStdString());
    zel::ui::Dialogs::instance().message(QString(), QStringLiteral("Email enviado com sucesso!\n\n") + m.resumoEnvio(),
                                         zel::ui::Icon::Warning, zel::ui::BtnOk);
}

void EnviarEmail(const QString& Codigo, const QString& Para, const QString& Titulo, const QString& Corpo,
                 const QString& Caminho, zel::report::Relatorio& Relatorio, TTipoEnvioEmail TipoEnvioEmail,
                 const QString& Host, const QString& De, const QString& Senha, int Porta, bool EhHtml,
                 bool ConfirmacaoLeitura, bool SSL, bool TSL, const QStringList* CopiasOcultas)
{
    EnviarEmail(Codigo, Para, Titulo, Corpo, Caminho,
                [&Relatorio](const QString& arquivo) {
                    zel::report::salvaPdf(zel::report::renderiza(Relatorio), arquivo);
                },
                TipoEnvioEmail, Host, De, Senha, Porta, EhHtml, ConfirmacaoLeitura, SSL, TSL, CopiasOcultas);
}

} // namespace TUtil
