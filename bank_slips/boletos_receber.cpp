#include "bank_slips/boletos_receber.h"

#include "app/util_conversores.h"
#include "bank_slips/cnab/remessa_retorno.h"
#include "bank_slips/util_boleto.h"
#include "fiscal/exclusao_nf.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/db/connection.h"
#include "platform/report/documento.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include <cmath>
#include <optional>

using zel::db::Query;

namespace vorq {

namespace {


QString texto(const QVariantMap& m, const char* campo)
{
    return m.value(QString::fromLatin1(campo)).toString();
}

// The row of the query as a map, by the column names of the select.
QVariantMap linha(const Query& q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

// One folder or file name from data (CNPJ, bank name, agency, note number): plain letters,
// digits, blanks, dots, dashes and underscores only, never "." or "..", so it stays one name
// inside the folder it is put in.
QString nomeSeguro(const QString& nome)
{
    QString r;
    for (const QChar c : nome.trimmed()) {
        const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char(' ') || c == QLatin1Char('.')
            || c == QLatin1Char('-') || c == QLatin1Char('_');
        r += ok ? c : QLatin1Char('_');
    }
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    return r.isEmpty() ? QStringLiteral("_") : r;
}

// The instalment ids of the list as numbers, each once, in list order.
QList<int> idsDaLista(const QStringList& lista)
{
    QList<int> ids;
    QSet<int> vistos;
    for (const QString& s : lista) {
        bool ok = false;
        const int id = s.trimmed().toInt(&ok);
        if (!ok || id <= 0)
            throw EVorqBoleto(QStringLiteral("Parcela inválida: ") + s);
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    return ids;
}

// The ids in parts small enough for one statement's IN list each; a remittance of thousands of
// titles costs a few statements instead of some for every title.
template <class F>
void emPartes(const QList<int>& ids, F&& f)
{
    constexpr qsizetype kParte = 1000;
    for (qsizetype i = 0; i < ids.size(); i += kParte)
        f(ids.mid(i, kParte));
}

// `UPDATE contas_pagar_receber_parcelas <Trecho> id IN (...)` for the ids, in parts: Trecho (the
// SET and the start of the WHERE) is the caller's code, its values bound from Valores.
void atualizarParcelas(zel::db::Connection& c, const QString& Trecho, const QVariantMap& Valores, const QList<int>& ids)
{
    emPartes(ids, [&](const QList<int>& parte) {
        QVariantMap params = Valores;
        const QString marcas = zel::db::MarcadoresLista(QStringLiteral("id"), parte, params);
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas ") + Trecho + QStringLiteral(" id IN (")
                           + marcas + QLatin1Char(')'),
                       params, c);
    });
}

// Sets one column of each instalment to its own value, one statement per part:
// `UPDATE ... SET <Coluna> = CASE id WHEN ... THEN ... END WHERE id IN (...)`. Coluna is the
// caller's code; ids and values are bound.
void atualizarCadaParcela(zel::db::Connection& c, const QString& Coluna, const QList<QPair<int, QVariant>>& Valores)
{
    constexpr qsizetype kParte = 500;
    for (qsizetype i = 0; i < Valores.size(); i += kParte) {
        QVariantMap params;
        QString casos;
        QStringList marcas;
        for (qsizetype j = i; j < qMin(i + kParte, Valores.size()); ++j) {
            const QString n = QString::number(j - i);
            casos += QStringLiteral(" WHEN :i%1 THEN :v%1").arg(n);
            marcas << QStringLiteral(":i") + n;
            params.insert(QStringLiteral("i") + n, Valores[j].first);
            params.insert(QStringLiteral("v") + n, Valores[j].second);
        }
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET ") + Coluna + QStringLiteral(" = CASE id")
                           + casos + QStringLiteral(" END WHERE id IN (") + marcas.join(QStringLiteral(", "))
                           + QLatin1Char(')'),
                       params, c);
    }
}

// Runs `<Consulta> IN (...)` on the ids, in parts, handing each row to Linha.
template <class F>
void lerEmPartes(zel::db::Connection& c, const QString& Consulta, const QList<int>& ids, F&& Linha)
{
    emPartes(ids, [&](const QList<int>& parte) {
        QVariantMap params;
        const QString marcas = zel::db::MarcadoresLista(QStringLiteral("id"), parte, params);
        Query q(c);
        q.prepare(Consulta + QStringLiteral(" IN (") + marcas + QLatin1Char(')'));
        q.bindAll(params);
        q.exec();
        while (q.next())
            Linha(q);
    });
}

} // namespace

TBoletosReceber::TBoletosReceber(TVorqBoleto& Boleto, zel::db::Connection& Conexao)
    : PastaBase(zel::sys::userDataDir()),
      PastaRemessa(QDir(zel::sys::userDocumentsDir()).filePath(QStringLiteral("Remessas"))),
      boleto_(Boleto),
      conexao_(Conexao)
{
}

// ---- instalment updates (inside the caller's unit) ---------------------------------------------

void TBoletosReceber::AtualizarLancamentoContaCaixa(const QList<int>& Lancamentos, int CodigoContaCaixa)
{
    try {
        atualizarParcelas(conexao_, QStringLiteral("SET crp_id_conta = :crp_id_conta WHERE crp_id_conta IS NULL AND"),
                          {{QStringLiteral("crp_id_conta"), CodigoContaCaixa}}, Lancamentos);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar a Conta/Caixa do Lançamento. Motivo: ")
                          + QString::fromUtf8(e.what()));
    }
}

void TBoletosReceber::AtualizarCodigoNossoNumero(const QList<int>& Lancamentos, int CodigoContaCaixa)
{
    if (Lancamentos.isEmpty())
        return;
    try {
        // One statement reads and advances the account's counter by as many codes as there are
        // instalments and hands the last one back, so two users never draw the same code; the
        // instalments get them in list order, as one draw each would give them.
        QVariant ultimo;
        const int linhas = Query::executePrepared(
            QStringLiteral("UPDATE conta SET CTC_NOSSO_NUMERO_ATUAL = "
                           "LAST_INSERT_ID(COALESCE(CTC_NOSSO_NUMERO_ATUAL, 0) + ?) WHERE id = ?"),
            {int(Lancamentos.size()), CodigoContaCaixa}, conexao_, &ultimo);
        if (linhas == 0 || !ultimo.isValid())
            throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(CodigoContaCaixa));
        qint64 codigo = ultimo.toLongLong() - Lancamentos.size();
        QList<QPair<int, QVariant>> codigos;
        for (const int id : Lancamentos)
            codigos.append({id, ++codigo});
        atualizarCadaParcela(conexao_, QStringLiteral("crp_codigo_nosso_numero"), codigos);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        const auto* eb = dynamic_cast<const EVorqBoleto*>(&e);
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar o Código do Nosso Número do Lançamento. Motivo: ")
                          + (eb ? eb->Mensagem() : QString::fromUtf8(e.what())));
    }
}

void TBoletosReceber::AtualizarNossoNumeroLancamento(const QList<QPair<int, QVariant>>& NossosNumeros)
{
    try {
        atualizarCadaParcela(conexao_, QStringLiteral("crp_nosso_numero"), NossosNumeros);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar o Nosso Número do Lançamento. Motivo: ")
                          + QString::fromUtf8(e.what()));
    }
}

// ---- filling the component ----------------------------------------------------------------------

namespace {

const char* const kCabecalho =
    "SELECT E.EMP_NOME, E.EMP_CNPJ, E.EMP_LOGRADOURO, E.EMP_NUMERO, E.EMP_COMPLEMENTO, E.EMP_BAIRRO, E.EMP_CEP, "
    "E.EMP_CIDADE, E.EMP_TELEFONE_1, (SELECT EM.CFB_PATH_LOGOTIPO FROM empresa EM WHERE EM.id = 1) AS CFB_PATH_LOGOTIPO, "
    "C.id AS CTC_ID, C.agencia AS AGC_CODIGO, C.AGC_DIGITO, C.numero AS CTC_NUMERO, C.CTC_DV, "
    "C.CTC_CODIGO_TRANSMISSAO, C.CTC_CODIGO_CEDENTE, C.CTC_MODALIDADE, C.CTC_DADOS_CONVENIO, C.CTC_LAYOUT_REMESSA, "
    "C.CTC_TIPO_DOCUMENTO, C.CTC_RESPONSAVEL_EMISSAO, C.CTC_CARACTERISTICA_TITULO, C.CTC_CAMINHO_REMESSA, "
    "C.CTC_ESPECIE_DOCUMENTO, C.CTC_ESPECIE_MODALIDADE, C.CTC_ACEITE, C.CTC_CARTEIRA, C.CTC_LOCAL_PAGAMENTO, "
    "C.CTC_TIPO_DIAS_INSTRUCAO, C.CTC_MENSAGEM, C.CTC_INSTRUCAO_1, C.CTC_INSTRUCAO_2, C.ctc_mora_juros, C.ctc_multa, "
    "C.CTC_TIPO_IMPRESSAO, B.numero AS B_NUMERO, B.nome AS B_NOME, B.BNC_CODIGO_FEBRABAN "
    "FROM conta C INNER JOIN banco B ON B.id = C.id_banco LEFT JOIN V_EMPRESA E ON E.EMP_ID = 1 "
    "WHERE C.id = :CCX_ID";

bool cabecalho(zel::db::Connection& c, int conta, QVariantMap& r)
{
    Query q(c);
    q.prepare(QString::fromLatin1(kCabecalho));
    q.bind(QStringLiteral("CCX_ID"), conta);
    q.exec();
    if (!q.next())
        return false;
    r = linha(q);
    return true;
}

} // namespace

bool TBoletosReceber::PreencherCabecalhoBoleto(int CodigoContaCaixa)
{
    QVariantMap c;
    return PreencherCabecalhoBoleto(CodigoContaCaixa, c);
}

bool TBoletosReceber::PreencherCabecalhoBoleto(int CodigoContaCaixa, QVariantMap& c)
{
    if (!cabecalho(conexao_, CodigoContaCaixa, c))
        return false;

    if (TVorqBoletoFCClass* impressora = boleto_.VorqBoletoFC()) {
        if (!texto(c, "CFB_PATH_LOGOTIPO").isEmpty())
            impressora->DirLogo = texto(c, "CFB_PATH_LOGOTIPO");
        impressora->Filtro = fiNenhum;
        impressora->LayOut = TUtil::GetLayoutBoleto(c.value(QStringLiteral("CTC_TIPO_IMPRESSAO")).toInt());
    }

    // The bank first: padding of branch and account and the payment place follow it.
    boleto_.Banco().setTipoCobranca(TUtil::GetBanco(texto(c, "B_NUMERO")));

    TVorqCedente& ced = boleto_.Cedente();
    ced.CodigoTransmissao = texto(c, "CTC_CODIGO_TRANSMISSAO");
    ced.Logradouro = texto(c, "EMP_LOGRADOURO");
    ced.Bairro = texto(c, "EMP_BAIRRO");
    ced.NumeroRes = texto(c, "EMP_NUMERO");
    ced.CEP = texto(c, "EMP_CEP");
    ced.Cidade = texto(c, "EMP_CIDADE");
    ced.Complemento = texto(c, "EMP_COMPLEMENTO");
    ced.Telefone = texto(c, "EMP_TELEFONE_1");
    ced.Nome = texto(c, "EMP_NOME");
    ced.CodigoCedente = texto(c, "CTC_CODIGO_CEDENTE");
    ced.setAgencia(texto(c, "AGC_CODIGO"));
    // Digit and agreement of this account, empty when it has none: another account's values
    // must not stay on the beneficiary.
    ced.AgenciaDigito = texto(c, "AGC_DIGITO").trimmed();
    ced.setConta(texto(c, "CTC_NUMERO"));
    ced.ContaDigito = texto(c, "CTC_DV");
    ced.Modalidade = texto(c, "CTC_MODALIDADE");
    ced.Convenio = texto(c, "CTC_DADOS_CONVENIO").trimmed();
    ced.TipoDocumento = TUtil::GetTipoDocumento(c.value(QStringLiteral("CTC_TIPO_DOCUMENTO")).toInt());
    ced.ResponEmissao = TUtil::GetResponsavelEmissao(c.value(QStringLiteral("CTC_RESPONSAVEL_EMISSAO")).toInt());
    ced.CaracTitulo = TUtil::GetCaracTitulo(c.value(QStringLiteral("CTC_CARACTERISTICA_TITULO")).toInt());
    ced.setTipoInscricao(pJuridica);
    ced.setCNPJCPF(texto(c, "EMP_CNPJ"));

    boleto_.LayoutRemessa = texto(c, "CTC_LAYOUT_REMESSA").trimmed() == QLatin1String("1") ? c240 : c400;
    const QString caminho = texto(c, "CTC_CAMINHO_REMESSA").trimmed();
    boleto_.DirArqRemessa = caminho.isEmpty() ? PastaRemessa : caminho;
    boleto_.ImprimirMensagemPadrao = true;
    boleto_.DataArquivo = QDate::currentDate();
    multaConta_ = c.value(QStringLiteral("ctc_multa")).toDouble();
    return true;
}

void TBoletosReceber::PreencherTitulos(const QVariantMap& T, const QVariantMap& C, int QuantidadeParcelas,
                                       QList<QPair<int, QVariant>>& NossosNumeros, bool Baixa)
{
    TVorqTitulo& t = boleto_.CriarTituloNaLista();
    if (Baixa)
        t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t.setVencimento(T.value(QStringLiteral("LAN_DATA_VENCIMENTO")).toDate());
    t.DataDocumento = T.value(QStringLiteral("LAN_DATA_EMISSAO")).toDate();
    t.NumeroDocumento = texto(T, "LAN_NUMERO_DOCUMENTO");
    t.EspecieDoc = texto(C, "CTC_ESPECIE_DOCUMENTO");
    t.EspecieMod = texto(C, "CTC_ESPECIE_MODALIDADE");
    // The account stores acceptance as 'S' or as the number 1.
    const QString aceite = texto(C, "CTC_ACEITE").trimmed();
    t.Aceite = aceite == QLatin1String("S") || aceite == QLatin1String("1") ? atSim : atNao;
    t.DataProcessamento = QDateTime::currentDateTime();
    t.ValorDocumento = T.value(QStringLiteral("LAN_VALOR_LANCAMENTO")).toDouble();

    TVorqSacado& s = t.Sacado;
    s.NomeSacado = texto(T, "PRT_NOME");
    if (texto(T, "PRT_CNPJ").size() < 14) {
        s.CNPJCPF = texto(T, "PRT_CPF");
        s.Pessoa = pFisica;
    } else {
        s.CNPJCPF = texto(T, "PRT_CNPJ");
        s.Pessoa = pJuridica;
    }
    s.Logradouro = texto(T, "PRT_LOGRADOURO");
    s.Numero = texto(T, "PRT_NUMERO");
    s.Bairro = texto(T, "PRT_BAIRRO");
    s.Cidade = texto(T, "PRT_MUNICIPIO");
    s.UF = texto(T, "PRT_ESTADO");
    s.CEP = VorqUtil::SomenteDigitos(texto(T, "PRT_CEP"));

    if (!texto(C, "CTC_LOCAL_PAGAMENTO").trimmed().isEmpty())
        t.LocalPagamento = texto(C, "CTC_LOCAL_PAGAMENTO");
    t.ValorAbatimento = 0;
    t.ValorDesconto = 0;
    t.ValorMoraJuros = 0;
    t.DataAbatimento = QDate();
    t.DataDesconto = QDate();
    t.DataMoraJuros = QDate();
    const int diasInstrucao = C.value(QStringLiteral("CTC_TIPO_DIAS_INSTRUCAO")).toInt();
    if (diasInstrucao > 0)
        t.setDataProtesto(t.Vencimento().addDays(diasInstrucao));
    t.PercentualMulta = 0;

    const QString mensagem = texto(C, "CTC_MENSAGEM").trimmed();
    if (!mensagem.isEmpty())
        t.Mensagem = vorq::LinhasDoTexto(mensagem);
    t.Mensagem << QStringLiteral("Nota Fiscal: ") + t.NumeroDocumento + QStringLiteral(" - Parcela: ")
            + texto(T, "LAN_SEGUNDO_NUMERO");

    if (boleto_.Banco().Numero() != 1) {
        t.Instrucao1 = VorqUtil::CompletarEsquerda(texto(C, "CTC_INSTRUCAO_1").trimmed(), 2, QLatin1Char('0'));
        t.Instrucao2 = VorqUtil::CompletarEsquerda(texto(C, "CTC_INSTRUCAO_2").trimmed(), 2, QLatin1Char('0'));
    }

    t.DataMoraJuros = t.Vencimento();
    // The fine runs from the day after the due date: the slip prints that day, and the bank's
    // file must carry the same one.
    t.DataMulta = t.Vencimento().addDays(1);
    // An amount per day, in each bank's own code for it, rounded to cents once: the slip prints
    // it and every bank's file sends it (or the rate that gives it).
    t.setCodigoMora(boleto_.Banco().CodigoMoraValorDia());
    t.setTipoDiasProtesto(diCorridos);
    t.ValorMoraJuros = ValorPercentual(t.ValorDocumento, C.value(QStringLiteral("ctc_mora_juros")).toDouble());
    t.PercentualMulta = C.value(QStringLiteral("ctc_multa")).toDouble();

    t.setTotalParcelas(QuantidadeParcelas);
    const QVariant segundo = T.value(QStringLiteral("LAN_SEGUNDO_NUMERO"));
    t.setParcela(segundo.isNull() ? 1 : segundo.toInt());

    // The portfolio, the nosso número and the slip made of them, before anything of the title is
    // stored: a code that does not fit its place on the slip refuses the title, naming it and the
    // field, and the unit stores nothing (no nosso número drawn or kept).
    QString nosso;
    DoTitulo(t, [&] {
        t.setCarteira(texto(C, "CTC_CARTEIRA"));
        t.setNossoNumero(texto(T, "LAN_CODIGO_NOSSO_NUMERO"));
        nosso = boleto_.Banco().MontarCampoNossoNumero(t);
        ChecarTituloDoBoleto(boleto_, t);
    });
    // Stored back only when it changed: a slip printed before already holds it.
    const QVariant guardado = T.value(QStringLiteral("LAN_NOSSO_NUMERO"));
    if (guardado.isNull() || guardado.toString() != nosso)
        NossosNumeros.append({T.value(QStringLiteral("LAN_ID")).toInt(), nosso});
}

QString TBoletosReceber::MotivoGerar(qsizetype Quantidade)
{
    return Quantidade == 1 ? QStringLiteral("Não foi possível gerar o boleto. Motivo: ")
                           : QStringLiteral("Não foi possível gerar os boletos. Motivo: ");
}

bool TBoletosReceber::ComMotivoGerar(const QString& Mensagem)
{
    return Mensagem.startsWith(MotivoGerar(1)) || Mensagem.startsWith(MotivoGerar(2));
}

QString TBoletosReceber::GerarBoletos(const QStringList& ListaLancamentos, int CodigoContaCaixa, int CodigoRemessa,
                                      TTipoBoleto TipoBoleto, const QString& Codigo, const QSet<int>& Baixas)
{
    QVariantMap cab;
    // The slips of a print or a PDF, laid out while the unit is open: a slip the print refuses
    // (the beneficiary incomplete, a field its bank cannot carry, no printer) takes its nosso
    // número back with the unit, and only what is stored is printed.
    const bool imprime = TipoBoleto == tbImpressao || TipoBoleto == tbGerar;
    std::optional<zel::report::Documento> impressao;
    try {
        const QList<int> ids = idsDaLista(ListaLancamentos);
        if (ids.isEmpty())
            throw EVorqBoleto(QStringLiteral("Lista de Boletos está vazia"));

        zel::db::runUnit(conexao_, [&] {
            boleto_.ListadeBoletos().Clear();
            // A missing account would leave the previous account's beneficiary on the slips.
            if (!Query::scalar(QStringLiteral("SELECT 1 FROM conta WHERE id = :id"),
                               {{QStringLiteral("id"), CodigoContaCaixa}}, conexao_)
                     .isValid())
                throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(CodigoContaCaixa));
            AtualizarLancamentoContaCaixa(ids, CodigoContaCaixa);
            QHash<int, bool> semNosso;
            lerEmPartes(conexao_,
                        QStringLiteral("SELECT id, crp_nosso_numero IS NULL FROM contas_pagar_receber_parcelas WHERE id"),
                        ids, [&](const Query& q) { semNosso.insert(q.value(0).toInt(), q.value(1).toInt() == 1); });
            QList<int> sorteio;
            for (const int id : ids) {
                if (!semNosso.contains(id))
                    throw EVorqBoleto(QStringLiteral("Parcela não encontrada: ") + QString::number(id));
                // a write-off names the title the bank registered: its code is never drawn again
                if (semNosso.value(id) && !(TipoBoleto == tbRemessa && Baixas.contains(id)))
                    sorteio << id;
            }
            AtualizarCodigoNossoNumero(sorteio, CodigoContaCaixa);
            if (!PreencherCabecalhoBoleto(CodigoContaCaixa, cab))
                throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(CodigoContaCaixa));

            QHash<int, QVariantMap> linhas;
            lerEmPartes(conexao_,
                        QStringLiteral(
                            "SELECT p.id AS LAN_ID, p.vencimento AS LAN_DATA_VENCIMENTO, r.emissao AS LAN_DATA_EMISSAO, "
                            "r.numero AS LAN_NUMERO_DOCUMENTO, p.valor AS LAN_VALOR_LANCAMENTO, p.numero AS LAN_SEGUNDO_NUMERO, "
                            "p.crp_codigo_nosso_numero AS LAN_CODIGO_NOSSO_NUMERO, p.crp_nosso_numero AS LAN_NOSSO_NUMERO, "
                            "cf.PRT_NOME, cf.PRT_CNPJ, cf.PRT_CPF, "
                            "cf.PRT_LOGRADOURO, cf.PRT_NUMERO, cf.PRT_BAIRRO, cf.PRT_MUNICIPIO, cf.PRT_ESTADO, cf.PRT_CEP "
                            "FROM contas_pagar_receber_parcelas p "
                            "INNER JOIN contas_pagar_receber r ON r.id = p.id_contas_pagar_receber "
                            "INNER JOIN PARTICIPANTE cf ON r.id_cli_for = cf.PRT_ID WHERE p.id"),
                        ids, [&](const Query& q) {
                            const QVariantMap m = linha(q);
                            linhas.insert(m.value(QStringLiteral("LAN_ID")).toInt(), m);
                        });
            // An instalment without its entry or party would silently get no slip.
            for (const int id : ids)
                if (!linhas.contains(id))
                    throw EVorqBoleto(QStringLiteral("Parcela sem lançamento ou participante: ") + QString::number(id));
            QList<QPair<int, QVariant>> nossos;
            for (const int id : ids)
                PreencherTitulos(linhas.value(id), cab, static_cast<int>(ids.size()), nossos,
                                 TipoBoleto == tbRemessa && Baixas.contains(id));
            AtualizarNossoNumeroLancamento(nossos);
            if (imprime)
                impressao = boleto_.MontarImpressao(TipoBoleto == tbGerar);
        });
    } catch (const std::exception& e) {
        // Nothing half filled stays behind for a later print or file.
        boleto_.ListadeBoletos().Clear();
        // Inside the caller's unit (a remittance) a conflict is the unit's to run again.
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        const auto* eb = dynamic_cast<const EVorqBoleto*>(&e);
        throw EVorqBoleto(MotivoGerar(ListaLancamentos.size()) + (eb ? eb->Mensagem() : QString::fromUtf8(e.what())));
    }

    switch (TipoBoleto) {
    case tbImpressao:
        boleto_.Imprimir(*impressao);
        return {};
    case tbRemessa:
        return boleto_.GerarRemessa(CodigoRemessa);
    case tbGerar: {
        const TVorqCedente& ced = boleto_.Cedente();
        QString conta = boleto_.Banco().Nome() + QLatin1Char('-') + ced.Agencia() + QLatin1Char('-');
        if (!ced.AgenciaDigito.trimmed().isEmpty())
            conta += ced.AgenciaDigito.trimmed() + QLatin1Char('-');
        conta += ced.Conta();
        if (!ced.ContaDigito.trimmed().isEmpty())
            conta += QLatin1Char('-') + ced.ContaDigito.trimmed();
        const QString pasta = QDir(PastaBase).filePath(QStringLiteral("Boleto/") + nomeSeguro(texto(cab, "EMP_CNPJ"))
                                                       + QLatin1Char('/') + nomeSeguro(conta));
        if (!zel::sys::criarPastaPrivada(pasta))
            throw EVorqBoleto(QStringLiteral("Diretório inválido:") + QLatin1Char('\n') + pasta);
        const QString nome = Codigo.trimmed().isEmpty()
            ? QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
            : nomeSeguro(Codigo);
        TVorqBoletoFCClass* impressora = boleto_.VorqBoletoFC();
        if (!impressora)
            throw EVorqBoleto(QStringLiteral("Nenhuma impressora de boletos ligada ao componente."));
        impressora->setNomeArquivo(QDir(pasta).filePath(nome + QStringLiteral(".PDF")));
        boleto_.GerarPDF(*impressao);
        return impressora->NomeArquivo();
    }
    case tbAtualizarNossoNumero:
        break;
    }
    return {};
}

// ---- remittances and settlement -------------------------------------------------------------------

int TBoletosReceber::GetNumeroRemessa(int CodigoConta)
{
    try {
        return zel::db::unit(
            conexao_,
            [&] {
                QVariant numero;
                const int linhas = Query::executePrepared(
                    QStringLiteral("UPDATE conta SET CTC_NUMERO_REMESSA_ATUAL = "
                                   "LAST_INSERT_ID(COALESCE(CTC_NUMERO_REMESSA_ATUAL, 0) + 1) WHERE id = ?"),
                    {CodigoConta}, conexao_, &numero);
                if (linhas == 0 || !numero.isValid())
                    throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(CodigoConta));
                return numero.toInt();
            },
            zel::db::UnitKind::SingleStatement);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        const auto* eb = dynamic_cast<const EVorqBoleto*>(&e);
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar a remessa na conta. Motivo: ")
                          + (eb ? eb->Mensagem() : QString::fromUtf8(e.what())));
    }
}

void TBoletosReceber::AtualizarContaReceberRemessa(int Codigo, int Remessa)
{
    AtualizarContasReceberRemessa({Codigo}, Remessa);
}

void TBoletosReceber::AtualizarContasReceberRemessa(const QList<int>& Codigos, int Remessa)
{
    try {
        zel::db::runUnit(conexao_, [&] {
            atualizarParcelas(conexao_, QStringLiteral("SET crp_numero_remessa = :crp_numero_remessa WHERE"),
                              {{QStringLiteral("crp_numero_remessa"), Remessa}}, Codigos);
        });
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar a remessa. Motivo: ") + QString::fromUtf8(e.what()));
    }
}

QStringList TBoletosReceber::GetContasReceberPorRemessa(int CodigoRemessa)
{
    Query q(conexao_);
    q.prepare(QStringLiteral("SELECT I.RMI_CPR_ID FROM remessa R INNER JOIN remessa_item I ON R.RMS_ID = I.RMI_RMS_ID "
                             "WHERE R.RMS_ID = :RMS_ID ORDER BY I.RMI_ID"));
    q.bind(QStringLiteral("RMS_ID"), CodigoRemessa);
    q.exec();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

QSet<int> TBoletosReceber::GetBaixasPorRemessa(int CodigoRemessa)
{
    Query q(conexao_);
    q.prepare(QStringLiteral("SELECT RMI_CPR_ID FROM remessa_item WHERE RMI_RMS_ID = :RMS_ID AND RMI_BAIXA = 'S'"));
    q.bind(QStringLiteral("RMS_ID"), CodigoRemessa);
    q.exec();
    QSet<int> r;
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}

namespace {

// The account's bank and file format, read on a component of its own (the shared one keeps what
// it holds); false when the account or its bank's layout is missing.
bool LeiauteDaConta(zel::db::Connection& c, int Conta, TVorqBoleto& Boleto)
{
    TBoletosReceber rotinas(Boleto, c);
    try {
        return rotinas.PreencherCabecalhoBoleto(Conta);
    } catch (const EVorqBoleto&) {
        return false;   // a bank without a layout writes no remittance at all
    }
}

} // namespace

bool TBoletosReceber::RemessaLevaBaixa(int CodigoConta)
{
    TVorqBoleto boleto;
    return LeiauteDaConta(conexao_, CodigoConta, boleto) && boleto.Banco().BancoClass().RemessaLevaBaixa(boleto.LayoutRemessa);
}

QString TBoletosReceber::PassoBaixaBoleto(int CodigoConta)
{
    const QString conta = Query::scalar(QStringLiteral("SELECT nome FROM conta WHERE id = :id"), {{QStringLiteral("id"), CodigoConta}},
                                        conexao_)
                              .toString()
                              .trimmed();
    TVorqBoleto boleto;
    if (!LeiauteDaConta(conexao_, CodigoConta, boleto))
        return QStringLiteral("peça ao banco da conta %1 a baixa do boleto").arg(conta);
    if (boleto.Banco().BancoClass().RemessaLevaBaixa(boleto.LayoutRemessa))
        return QStringLiteral("envie o pedido de baixa na próxima remessa da conta %1 (Financeiro, Remessa, \"Novo\": o "
                              "boleto aparece com a instrução \"Baixar\")")
            .arg(conta);
    return QStringLiteral("a remessa CNAB %1 do %2 (conta %3) não leva o pedido de baixa neste programa: peça ao banco a baixa "
                          "do boleto")
        .arg(boleto.LayoutRemessa == c240 ? QStringLiteral("240") : QStringLiteral("400"), boleto.Banco().Nome(), conta);
}

QString TBoletosReceber::GetBancoPorConta(int Codigo)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT b.BNC_CODIGO_FEBRABAN FROM conta AS c "
                                                    "INNER JOIN banco AS b ON b.id = c.id_banco WHERE c.id = :codigo_conta"),
                                     {{QStringLiteral("codigo_conta"), Codigo}}, conexao_);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void TBoletosReceber::AtualizarContasPagar(int Codigo, double ValorRecebimento, const QDate& DataRecebimento,
                                          const QString& Status)
{
    try {
        const int linhas = Query::execute(
            QStringLiteral("UPDATE contas_pagar_receber_parcelas SET data_paga = :data_paga, status = :status, "
                           "total_pago = :total_pago WHERE id = :id"),
            {{QStringLiteral("data_paga"), DataRecebimento.isValid() ? QVariant(QDateTime(DataRecebimento, QTime(0, 0)))
                                                                     : QVariant()},
             {QStringLiteral("status"), Status},
             {QStringLiteral("total_pago"), std::round(ValorRecebimento * 100.0) / 100.0},
             {QStringLiteral("id"), Codigo}},
            conexao_);
        // The server counts only rows it changed: a row already holding these values exists too.
        if (linhas == 0
            && !Query::scalar(QStringLiteral("SELECT 1 FROM contas_pagar_receber_parcelas WHERE id = :id"),
                              {{QStringLiteral("id"), Codigo}}, conexao_)
                    .isValid())
            throw EVorqBoleto(QStringLiteral("Parcela não encontrada: ") + QString::number(Codigo));
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
            throw;
        const auto* eb = dynamic_cast<const EVorqBoleto*>(&e);
        throw EVorqBoleto(QStringLiteral("Não foi possível atualizar as parcelas. Motivo: ")
                          + (eb ? eb->Mensagem() : QString::fromUtf8(e.what())));
    }
}

QList<int> TBoletosReceber::AtualizarContasPagarRetorno(const QList<BaixaRetorno>& Baixas, const QString& Status)
{
    // Five values bound an instalment (its id three times), well under what one statement binds.
    constexpr qsizetype kParte = 500;
    QList<int> naoAbertas;
    for (qsizetype inicio = 0; inicio < Baixas.size(); inicio += kParte) {
        const QList<BaixaRetorno> parte = Baixas.mid(inicio, kParte);
        QVariantMap params{{QStringLiteral("status"), Status}};
        QString datas, totais;
        QList<int> codigos;
        for (qsizetype i = 0; i < parte.size(); ++i) {
            const BaixaRetorno& b = parte[i];
            const QString n = QString::number(i);
            datas += QStringLiteral(" WHEN :i%1 THEN :d%1").arg(n);
            totais += QStringLiteral(" WHEN :i%1 THEN :t%1").arg(n);
            codigos << b.Codigo;
            params.insert(QStringLiteral("d") + n,
                          b.DataRecebimento.isValid() ? QVariant(QDateTime(b.DataRecebimento, QTime(0, 0))) : QVariant());
            params.insert(QStringLiteral("t") + n, std::round(b.ValorRecebimento * 100.0) / 100.0);
        }
        const QString lista = zel::db::MarcadoresLista(QStringLiteral("i"), codigos, params);
        try {
            // The ones no longer open (settled meanwhile by another window or user), locked until
            // the unit ends so none changes between this reading and the update: usually none.
            QVariantMap chaves;
            const QString marcas = zel::db::MarcadoresLista(QStringLiteral("i"), codigos, chaves);
            Query fechadas(conexao_);
            fechadas.prepare(QStringLiteral("SELECT id FROM contas_pagar_receber_parcelas WHERE NOT (status <=> 'Aberta') AND id IN (%1) "
                                            "FOR UPDATE")
                                 .arg(marcas));
            fechadas.bindAll(chaves);
            fechadas.exec();
            qsizetype naoAbertasDaParte = 0;
            while (fechadas.next()) {
                naoAbertas << fechadas.value(0).toInt();
                ++naoAbertasDaParte;
            }
            // Each row is locked as the statement finds it, so one found open is written open.
            const int escritas = Query::execute(
                QStringLiteral("UPDATE contas_pagar_receber_parcelas SET data_paga = CASE id%1 END, status = :status, "
                               "total_pago = CASE id%2 END WHERE id IN (%3) AND status = 'Aberta'")
                    .arg(datas, totais, lista),
                params, conexao_);
            if (escritas + naoAbertasDaParte == parte.size())
                continue;
            // Some are gone.
            QSet<int> existentes;
            lerEmPartes(conexao_, QStringLiteral("SELECT id FROM contas_pagar_receber_parcelas WHERE id"), codigos,
                        [&](const Query& q) { existentes.insert(q.value(0).toInt()); });
            for (const int id : codigos)
                if (!existentes.contains(id))
                    throw EVorqBoleto(QStringLiteral("Parcela não encontrada: ") + QString::number(id));
        } catch (const EVorqBoleto&) {
            throw;
        } catch (const std::exception& e) {
            if (zel::db::ehRepetidoPelaUnidade(conexao_, e))
                throw;
            throw EVorqBoleto(QStringLiteral("Não foi possível atualizar as parcelas. Motivo: ") + QString::fromUtf8(e.what()));
        }
    }
    return naoAbertas;
}

void InstalarPassoBaixaBoletos()
{
    zel::fiscal::PassoBoletoNoBanco() = [](int Conta) {
        TVorqBoleto boleto;
        return TBoletosReceber(boleto, zel::db::Connection::shared()).PassoBaixaBoleto(Conta);
    };
}

} // namespace vorq
