#include "nfe_console/arquivos_nfe.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "app/util_email.h"
#include "bank_slips/boletos_receber.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_console/configuracao_console.h"
#include "nfe_console/consultas_nfe.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/recusa_documento.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using zel::ui::Dialogs;

namespace ArquivosNFe {

namespace {

[[noreturn]] void recusar(const QString& texto)
{
    Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}

vorq::TNotasFiscais& notas() { return DMFiscal().VorqNFe.NotasFiscais(); }

// A file printed or mailed is checked as every signed note the console takes from a file: the
// refusal (zel::console::ERecusaDocumento) tells the clerk why it does not hold, and nothing is
// printed or sent.
void carregarVerificado(const QString& Arquivo) { ConsultasNFe::CarregarArquivoVerificado(Arquivo); }

QString digitos(QString s) { return s.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

// A note in the TXT layout: its first line (after a byte-order mark) is the "NOTA FISCAL" header.
bool arquivoTXT(const QString& Arquivo)
{
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) && vorq::EhArquivoTXT(f.readLine(256));
}

} // namespace

QString ChaveDoId(const QString& Id)
{
    return Id.size() == 47 ? Id.mid(3, 44) : QString();
}

void MontarComChave(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes)
{
    vorq::TNotasFiscais& n = notas();
    n.Clear();
    MontarNFe(n, Identificador, Opcoes);
    n.Assinar();
    const QString chave = ChaveDoId(n.Items(0).NFe().infNFe.ID);
    if (!chave.isEmpty() && Chave.trimmed().isEmpty()) {
        DMManutencaoFiscal().AtualizarNFeChave(Identificador, chave, true);
        Chave = chave;
    }
    n.Validar();
}

void PrevisualizarDANFE(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes)
{
    MontarComChave(Identificador, Chave, Opcoes);
    notas().Imprimir();
}

QString GerarNFe(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes)
{
    MontarComChave(Identificador, Chave, Opcoes);
    if (DMManutencaoFiscal().GetNotaFiscalTipoEmissao(Identificador) == 5)
        notas().Imprimir();
    vorq::NotaFiscal& nota = notas().Items(0);
    nota.GravarXML(QString(), QString());
    return nota.CalcularNomeArquivoCompleto();
}

void ImprimirDANFE(const QString& Arquivo, int Identificador, const QString& Chave)
{
    carregarVerificado(Arquivo);
    vorq::TNotasFiscais& n = notas();
    if (n.Count() != 1)
        recusar(QStringLiteral("O XML deverá possuir uma Nota Fiscal."));
    if (ChaveDoId(n.Items(0).NFe().infNFe.ID) != Chave.trimmed())
        recusar(QStringLiteral("O XML não pertence a esta Nota Fiscal."));
    vorq::TVorqNFeDANFeRL& danfe = DMFiscal().VorqNFeDANFeRL;
    danfe.NFeCancelada = DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) == QLatin1String("C");
    try {
        n.Imprimir();
    } catch (...) {
        danfe.NFeCancelada = false;
        throw;
    }
    danfe.NFeCancelada = false;
}

QStringList GerarPDF(const QString& Arquivo, const QString& PastaPDF)
{
    vorq::TNotasFiscais& n = notas();
    n.Clear();
    if (!Arquivo.isEmpty())
        carregarVerificado(Arquivo);
    vorq::TVorqNFeDANFeRL& danfe = DMFiscal().VorqNFeDANFeRL;
    danfe.SetPathPDF(ConfiguracaoConsole::PastaPDF(PastaPDF));
    if (n.Count() == 0)
        return {};
    n.ImprimirPDF();
    // Where each file went, as the DANFE names it (a bare name lands in the program's folder).
    QStringList arquivos;
    for (const auto& a : danfe.ArquivosDANFEPDF(nullptr))
        arquivos << QDir::cleanPath(QFileInfo(vorq::TVorqNFeDANFeRL::PrepararArquivoPDF(a.Arquivo)).absoluteFilePath());
    return arquivos;
}

QString GerarTXT(const QString& Numero, const QString& Lote, const std::function<bool(QString& Serie)>& PerguntarSerie)
{
    if (digitos(Lote).trimmed().isEmpty()) {
        Dialogs::instance().error(QStringLiteral("Número do Lote inválido."));
        throw zel::ui::SilentAbort();
    }
    bool ok = false;
    const qlonglong numero = Numero.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        recusar(QStringLiteral("Número da Nota inválido."));

    // The company's own notes of that number, with their series.
    QList<std::pair<int, qlonglong>> achadas;
    {
        zel::db::Query q(QStringLiteral("SELECT NFE_ID, CAST(NFE_SERIE AS UNSIGNED) FROM NOTA_FISCAL "
                                        "WHERE CAST(NFE_NNF AS UNSIGNED) = :N AND COALESCE(NFE_TIPO_CADASTRO, 'M') <> 'I' "
                                        "ORDER BY NFE_ID"));
        q.bind(QStringLiteral("N"), numero);
        q.exec();
        while (q.next())
            achadas.append({q.value(0).toInt(), q.value(1).toLongLong()});
    }
    if (achadas.isEmpty())
        recusar(QStringLiteral("Nota Fiscal número %1 não encontrada.").arg(numero));

    QSet<qlonglong> series;
    for (const auto& a : std::as_const(achadas))
        series.insert(a.second);
    if (series.size() > 1) {
        QString texto;
        if (!PerguntarSerie || !PerguntarSerie(texto))
            throw zel::ui::SilentAbort();
        const qlonglong serie = digitos(texto).toLongLong(&ok);
        QList<std::pair<int, qlonglong>> daSerie;
        for (const auto& a : std::as_const(achadas))
            if (ok && a.second == serie)
                daSerie.append(a);
        if (daSerie.isEmpty())
            recusar(QStringLiteral("Nota Fiscal número %1 série %2 não encontrada.").arg(numero).arg(texto.trimmed()));
        achadas = daSerie;
    }
    if (achadas.size() > 1)
        recusar(QStringLiteral("Há mais de uma Nota Fiscal com o número %1 nesta série.").arg(numero));

    vorq::TNotasFiscais& n = notas();
    n.Clear();
    MontarNFe(n, achadas.first().first, {});
    n.GravarTXT(QString());
    QString pasta = n.Configuracoes().Arquivos().PathSalvar();
    return QDir(pasta).filePath(QStringLiteral("NFe.TXT"));
}

QStringList LancamentosBoleto(int Identificador, int& ContaCaixa)
{
    QStringList ids;
    ContaCaixa = 0;
    zel::db::Query q(QStringLiteral("SELECT P.id AS LAN_ID, P.crp_id_conta AS LAN_CCX_ID "
                                    "FROM contas_pagar_receber_parcelas P "
                                    "JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber "
                                    "WHERE C.CPR_NFE_ID = :NFE_ID AND P.status = 'Aberta' AND P.crp_boleto = 'S' "
                                    "ORDER BY P.numero, P.id"));
    q.bind(QStringLiteral("NFE_ID"), Identificador);
    q.exec();
    while (q.next()) {
        if (ids.isEmpty())
            ContaCaixa = q.value(QStringLiteral("LAN_CCX_ID")).toInt();
        ids << q.value(QStringLiteral("LAN_ID")).toString();
    }
    return ids;
}

const QString kAvisoSemBoleto =
    QStringLiteral("Nenhum boleto foi impresso: a Nota Fiscal não possui parcela em aberto com boleto.");

namespace {

QString gerarBoletos(int Identificador, const QString& Numero, vorq::TTipoBoleto Tipo)
{
    int conta = 0;
    const QStringList lista = LancamentosBoleto(Identificador, conta);
    if (lista.isEmpty())
        return {};
    vorq::TBoletosReceber rotinas(DMFiscal().VorqBoleto(), zel::db::Connection::shared());
    // The slip PDF is named after the note number: digits only, so it stays in its folder.
    return rotinas.GerarBoletos(lista, conta, -1, Tipo, digitos(Numero));
}

} // namespace

void ImprimirBoletos(int Identificador, const QString& Numero)
{
    // A cancelled note's instalments are no longer open: the clerk is told why nothing prints.
    int conta = 0;
    if (LancamentosBoleto(Identificador, conta).isEmpty()) {
        Dialogs::instance().information(kAvisoSemBoleto);
        return;
    }
    gerarBoletos(Identificador, Numero, vorq::tbImpressao);
}

QString ArquivoXMLNota(int Identificador, const QString& Chave)
{
    QString cnpj;
    {
        auto emp = DMManutencaoFiscal().GetEmpresa();
        if (!emp->isEmpty())
            cnpj = emp->field(QStringLiteral("EMP_CNPJ")).asString();
    }
    int modelo = 0;
    QDateTime emissao;
    {
        auto nota = DMManutencaoFiscal().GetNotaFiscalNFe(Identificador);
        if (!nota->isEmpty()) {
            modelo = nota->field(QStringLiteral("NFE_MOD")).asString().toInt();
            emissao = nota->field(QStringLiteral("NFE_DEMI")).value().toDateTime();
        }
    }
    return ConfiguracaoConsole::CaminhoArquivoNFe(DMFiscal().VorqNFe, cnpj, modelo, emissao, Chave);
}

QString EnviarEmail(int Identificador, const QString& Chave, const QString& Numero, const QString& PastaPDF)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) != QLatin1String("F"))
        recusar(QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para enviar por email."));
    if (Chave.trimmed().isEmpty())
        recusar(QStringLiteral("A Nota Fiscal deverá possuir chave para enviar por email."));
    // The authorised XML kept when the authorisation arrived; the NF-e folder's file otherwise.
    QString ArquivoXML = XMLAutorizados::ArquivoNFeProc(Identificador);
    if (ArquivoXML.isEmpty()) {
        ArquivoXML = ArquivoXMLNota(Identificador, Chave);
        if (!QFileInfo::exists(ArquivoXML))
            recusar(QStringLiteral("O Arqquivo XML [") + ArquivoXML +
                    QStringLiteral("] não existe na pasta. Favor verificar."));
    }

    QString para;
    QStringList cc;
    // The note mailed, read by its id (not the note list's current row).
    auto nota = DMManutencaoFiscal().GetNotaFiscalNFe(Identificador);
    {
        int participante = 0;
        if (!nota->isEmpty()) {
            para = nota->field(QStringLiteral("PRT_EMAIL")).asString().trimmed();
            participante = nota->field(QStringLiteral("NFE_PRT_ID")).asInteger();
        }
        // The fiscal and financial addresses are copied; one equal to the recipient is not sent twice.
        zel::db::Query q(QStringLiteral("SELECT email_fiscal, email_financeiro FROM clientes_fornecedores_colaboradores "
                                        "WHERE id = :ID"));
        q.bind(QStringLiteral("ID"), participante);
        q.exec();
        if (q.next())
            for (int c = 0; c < 2; ++c) {
                const QString e = q.value(c).toString().trimmed();
                if (!e.isEmpty() && e.compare(para, Qt::CaseInsensitive) != 0 && !cc.contains(e, Qt::CaseInsensitive))
                    cc << e;
            }
    }

    DMFiscal().VorqNFeDANFeRL.SetPathPDF(ConfiguracaoConsole::PastaPDF(PastaPDF));
    carregarVerificado(ArquivoXML);
    vorq::TNotasFiscais& n = notas();

    QStringList anexos;
    const QString boletos = gerarBoletos(Identificador, Numero, vorq::tbGerar);
    if (!boletos.isEmpty())
        anexos << boletos;

    auto p = DMManutencaoFiscal().GetParametros();
    auto texto = [&p](const char* campo) {
        return p->isEmpty() ? QString() : p->field(QLatin1String(campo)).asString();
    };
    auto sim = [&texto](const char* campo) { return texto(campo) == QLatin1String("S"); };
    QString corpo = texto("PNF_EMAIL_CORPO");
    if (!nota->isEmpty())
        corpo = TUtil::SubstituirTextoNotaFiscal(corpo, *nota);
    const QString senhaGuardada = texto("PNF_EMAIL_PASSWORD");

    vorq::TVorqMailSmtp& mail = DMFiscal().VorqMail;
    zel::net::SmtpMailer& s = mail.Smtp;
    s.host = texto("PNF_EMAIL_HOST");
    s.porta = texto("PNF_EMAIL_PORT").trimmed().toInt();
    s.usuario = texto("PNF_EMAIL_USERNAME");
    s.senha = senhaGuardada.isEmpty() ? QString() : TUtil::Codifica(QStringLiteral("D"), senhaGuardada);
    s.remetente = s.usuario;
    // Never in clear: implicit TLS when SSL is asked for, STARTTLS required otherwise.
    s.tlsImplicito = sim("PNF_EMAIL_SSL");
    s.caBundle = DM_Bd().Configuracao().emailArquivoCa;
    s.html = sim("PNF_EMAIL_IS_HTML");
    s.confirmacaoLeitura = sim("PNF_EMAIL_READ_CONFIRMATION");

    const QStringList linhas = corpo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    try {
        n.Items(0).EnviarEmail(para, QStringLiteral("Nota Fiscal - ") + Numero, linhas, true, &cc, &anexos);
    } catch (...) {
        s.senha.clear();
        throw;
    }
    // The password does not stay in the shared component after the message.
    s.senha.clear();
    return mail.Enviado();
}

} // namespace ArquivosNFe

// ------------------------------------------------------------------------------ the file viewer
namespace ArquivosNFe {

bool CarregarArquivoVisualizar(const QString& Arquivo, QString& Conferencia)
{
    // The viewer's own list: what it shows never reaches a query, an event, a print or a mail.
    vorq::TNotasFiscais& n = DMFiscal().NotasSemConferencia();
    Conferencia.clear();
    n.Clear();
    try {
        n.CarregarVerificado(Arquivo);
        if (n.Count() > 0)
            return true;
    } catch (const vorq::EVorqDFeException& e) {
        const QString conclusao =
            QStringLiteral("Arquivo: %1\n\nO que segue é só o que o arquivo diz: pode não ser o que o emitente assinou "
                           "nem o que a SEFAZ autorizou.")
                .arg(QFileInfo(Arquivo).fileName());
        Conferencia = arquivoTXT(Arquivo)
                          ? QStringLiteral("O arquivo está no leiaute TXT, que não tem assinatura digital.\n\n") + conclusao
                          : zel::console::RecusaDoArquivo(zel::console::ERecusaDocumento::tdNFe, Arquivo, e,
                                                          DMFiscal().VorqNFe)
                                .TextoConcluido(conclusao);
    }
    try {
        n.Clear();
        if (n.LoadFromFile(Arquivo, false) && n.Count() > 0)
            return true;
    } catch (const std::exception&) {
    }
    n.Clear();
    Conferencia.clear();
    return false;
}

QList<TNoArvore> ArvoreNotasCarregadas()
{
    QList<TNoArvore> r;
    vorq::TNotasFiscais& n = DMFiscal().NotasSemConferencia();
    for (int i = 0; i < n.Count(); ++i)
        r << ArvoreNFe(n.Items(i).NFe());
    return r;
}

} // namespace ArquivosNFe
