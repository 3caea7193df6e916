#include "bank_slips/retorno_bancario.h"

#include "app/core/sistema_global.h"
#include "bank_slips/cnab/remessa_retorno.h"
#include "financial/status_parcela.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace vorq {

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;
using zel::ui::Dialogs;

bool OcorrenciaLiquidacao(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoLiquidadoOnLine:
    case toRetornoBaixaLiquidadoEdital:
    case toRetornoBaixaPorTerSidoLiquidado:
        return true;
    default:
        return false;
    }
}

namespace {

QString motivo(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const EVorqBoleto*>(&e))
        return b->Mensagem();
    return QString::fromUtf8(e.what());
}

// The nosso-número code of a title (the digits of its nosso número); 0 when it has none.
qlonglong codigo(const TVorqTitulo& t)
{
    bool ok = false;
    const qlonglong n = t.NossoNumero().toLongLong(&ok);
    return ok ? n : 0;
}

// The payment date of a title: the occurrence's, else the credit's; null when the file has none.
QDate dataPagamento(const TVorqTitulo& t)
{
    if (t.DataOcorrencia.isValid())
        return t.DataOcorrencia;
    if (t.DataCredito.isValid())
        return t.DataCredito;
    return {};
}

// An amount in a message, as every message shows money.
QString reais(double v) { return zel::texto::TextoDinheiro(v); }

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

qint64 centavos(double v) { return std::llround(v * 100.0); }

// Cents of a charge, up to the next cent (what the bank may charge is not below it).
qint64 centavosAcima(double v) { return v > 0 ? qint64(std::ceil(v * 100.0 - 1e-6)) : 0; }

// What keeps a paid title from being settled by the file alone (empty: nothing): a payment date
// missing or impossible (after today, before the receivable's issue), or an amount outside what
// the instalment's value, its discount and the slip's fine and daily interest for the days late
// allow.
QString pendencia(const QDate& pago, double recebido, const QDate& hoje, const Query& q)
{
    const QDate emissao = q.value(QStringLiteral("emissao")).toDate();
    if (!pago.isValid())
        return QStringLiteral("Data de pagamento ausente ou inválida.");
    if (pago > hoje)
        return QStringLiteral("Data de pagamento %1 posterior a hoje.").arg(data(pago));
    if (emissao.isValid() && pago < emissao)
        return QStringLiteral("Data de pagamento %1 anterior à emissão %2.").arg(data(pago), data(emissao));

    const double valor = q.value(QStringLiteral("valor")).toDouble();
    const QDate vencimento = q.value(QStringLiteral("vencimento")).toDate();
    const qint64 dias = vencimento.isValid() && pago > vencimento ? vencimento.daysTo(pago) : 0;
    const double multa = dias > 0 ? valor * q.value(QStringLiteral("ctc_multa")).toDouble() / 100.0 : 0;
    const double mora = valor * q.value(QStringLiteral("ctc_mora_juros")).toDouble() / 100.0 * double(dias);
    const qint64 minimo = centavos(valor) - centavos(q.value(QStringLiteral("desconto")).toDouble());
    const qint64 maximo = centavos(valor) + centavos(q.value(QStringLiteral("juros")).toDouble()) + centavosAcima(multa)
        + centavosAcima(mora);
    const qint64 r = centavos(recebido);
    if (r < minimo || r > maximo)
        return QStringLiteral("Valor recebido %1 fora do aceito: de %2 a %3.")
            .arg(reais(recebido), reais(double(minimo) / 100.0), reais(double(maximo) / 100.0));
    return {};
}

// Codes bound in one statement: a file with more titles is matched in parts. A list of a thousand
// values or more the server turns into a table of its own, which it no longer looks up code by
// code in the account's index.
constexpr qsizetype CodigosPorConsulta = 500;

// Titles left aside a message names one by one; the others it counts (the list shows them all).
constexpr qsizetype LinhasNaMensagem = 15;

// A nosso-número code as the file's field shows it when no instalment holds it.
QString NossoDoCodigo(qlonglong codigo) { return QString::number(codigo); }

// An instalment as the messages name it: customer, history and instalment number, amount.
// A title left aside, as the messages name it: its "nosso número", the title when known, and why.
QString LinhaIgnorado(const QString& nosso, const QString& titulo, const QString& motivo)
{
    return QStringLiteral("- Nosso número %1%2: %3")
        .arg(nosso, titulo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(titulo), motivo);
}

QString NomeDaParcela(const QString& nome, const QString& historico, const QVariant& numero, double valor)
{
    return QStringLiteral("%1, %2, parcela %3, %4")
        .arg(nome.trimmed(), historico.trimmed(), numero.toString(), reais(valor));
}

} // namespace

TRetornoBancario::TRetornoBancario(TVorqBoleto& Boleto, zel::db::Connection& Conexao, QObject* parent)
    : QObject(parent), boleto_(Boleto), rotinas_(Boleto, Conexao), conexao_(Conexao)
{
    ContasReceber = new DataSet(this, &Conexao);
    Ignorados = new DataSet(this, &Conexao);
    criarLista();
    criarIgnorados();
}

void TRetornoBancario::criarIgnorados()
{
    DataSet& d = *Ignorados;
    d.close();
    d.clearFields();
    d.addField(QStringLiteral("nosso_numero"), FieldType::String, 40, QStringLiteral("Nosso Número"));
    d.addField(QStringLiteral("titulo"), FieldType::String, 200, QStringLiteral("Parcela"));
    d.addField(QStringLiteral("ocorrencia"), FieldType::String, 200, QStringLiteral("Ocorrência"));
    d.addField(QStringLiteral("valor_pagamento"), FieldType::Float, 0, QStringLiteral("Valor Rec."));
    d.addField(QStringLiteral("motivo"), FieldType::String, 400, QStringLiteral("Motivo"));
    d.createDataSet();
    devolucoes_.clear();
}

void TRetornoBancario::ignorar(const QString& NossoNumero, const QString& Titulo, const QString& Ocorrencia,
                               const QVariant& Recebido, const QString& Motivo, bool Devolver)
{
    DataSet& d = *Ignorados;
    d.append();
    d.setValue(QStringLiteral("nosso_numero"), NossoNumero);
    d.setValue(QStringLiteral("titulo"), Titulo);
    d.setValue(QStringLiteral("ocorrencia"), Ocorrencia);
    d.setValue(QStringLiteral("valor_pagamento"), Recebido);
    d.setValue(QStringLiteral("motivo"), Motivo);
    d.post();
    if (Devolver)
        devolucoes_ << LinhaIgnorado(NossoNumero, Titulo, Motivo);
}

QString TRetornoBancario::linhasIgnorados(const QStringList& Extras) const
{
    const DataSet& d = *Ignorados;
    const qsizetype total = Extras.size() + d.recordCount();
    if (total == 0)
        return {};
    QStringList linhas = Extras + devolucoes_;
    for (int i = 0; i < d.recordCount() && linhas.size() < LinhasNaMensagem; ++i) {
        const QString linha = LinhaIgnorado(d.valueAt(i, QStringLiteral("nosso_numero")).toString(),
                                            d.valueAt(i, QStringLiteral("titulo")).toString(),
                                            d.valueAt(i, QStringLiteral("motivo")).toString());
        if (!devolucoes_.contains(linha))
            linhas << linha;
    }
    const qsizetype limite = qMax<qsizetype>(LinhasNaMensagem, Extras.size() + devolucoes_.size());
    QString r = QStringLiteral("\nTítulos do arquivo não baixados: %1 (lista \"Títulos não baixados\"):\n").arg(total)
        + linhas.mid(0, limite).join(QLatin1Char('\n'));
    const qsizetype nomeados = qMin<qsizetype>(linhas.size(), limite);
    if (total > nomeados)
        r += QStringLiteral("\n- e mais %1.").arg(total - nomeados);
    return r;
}

void TRetornoBancario::criarLista()
{
    DataSet& d = *ContasReceber;
    d.close();
    d.clearFields();
    d.addField(QStringLiteral("Selecionar"), FieldType::String, 1);
    d.addField(QStringLiteral("id"), FieldType::Integer, 0, QStringLiteral("Código"));
    d.addField(QStringLiteral("nome"), FieldType::String, 100, QStringLiteral("Cliente"));
    d.addField(QStringLiteral("historico"), FieldType::String, 40, QStringLiteral("Histórico"));
    d.addField(QStringLiteral("emissao"), FieldType::Date, 0, QStringLiteral("Emissão"));
    d.addField(QStringLiteral("vencimento"), FieldType::Date, 0, QStringLiteral("Vencimento"));
    d.addField(QStringLiteral("numero"), FieldType::Integer, 0, QStringLiteral("Parcela"));
    d.addField(QStringLiteral("valor"), FieldType::Float, 0, QStringLiteral("Valor"));
    d.addField(QStringLiteral("crp_nosso_numero"), FieldType::String, 40, QStringLiteral("Nosso Número"));
    d.addField(QStringLiteral("nome_1"), FieldType::String, 50, QStringLiteral("Conta"));
    d.addField(QStringLiteral("data_pagamento"), FieldType::Date, 0, QStringLiteral("Data Rec."));
    d.addField(QStringLiteral("valor_pagamento"), FieldType::Float, 0, QStringLiteral("Valor Rec."));
    d.addField(QStringLiteral("status"), FieldType::String, 20);
    d.addField(QStringLiteral("total_pago"), FieldType::Float);
    d.addField(QStringLiteral("data_paga"), FieldType::DateTime);
    d.addField(QStringLiteral("ocorrencia"), FieldType::String, 200, QStringLiteral("Ocorrência"));
    d.addField(QStringLiteral("pago"), FieldType::String, 1);
    d.addField(QStringLiteral("pendencia"), FieldType::String, 200, QStringLiteral("Pendência"));
}

bool TRetornoBancario::Carregar(const QString& Arquivo, const QVariant& Conta)
{
    if (Arquivo.trimmed().isEmpty() || !QFileInfo(Arquivo).isFile()) {
        Dialogs::instance().warning(QStringLiteral("O arquivo não existe. Favor verificar."));
        return false;
    }
    if (Conta.isNull() || !Conta.isValid() || Conta.toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("A Conta é de preenchimento obrigatório. Favor verificar."));
        return false;
    }
    const int conta = Conta.toInt();
    // What matching needs of each title, taken as the reader finishes it: the titles themselves
    // are never held together, so a file of any size costs a few words per title until its
    // instalments are listed. A code repeated in the file keeps its paying title.
    struct Lido {
        TVorqTipoOcorrencia tipo;
        QDate pagamento;
        double recebido;
    };
    QHash<qlonglong, Lido> porCodigo;
    QHash<int, QString> descricoes;
    // Titles without a nosso número: what names them (document or the company's number).
    QList<QPair<QString, Lido>> semCodigo;
    int titulos = 0;
    const auto receber = [&](const TVorqTitulo& t) {
        ++titulos;
        const TVorqTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        if (!descricoes.contains(int(tipo)))
            descricoes.insert(int(tipo), t.OcorrenciaOriginal.Descricao());
        const qlonglong c = codigo(t);
        if (c <= 0) {
            const QString doc = !t.NumeroDocumento.trimmed().isEmpty() ? t.NumeroDocumento.trimmed() : t.SeuNumero.trimmed();
            semCodigo.append({doc, Lido{tipo, dataPagamento(t), t.ValorRecebido}});
            return;
        }
        const auto antes = porCodigo.find(c);
        if (antes == porCodigo.end())
            porCodigo.insert(c, Lido{tipo, dataPagamento(t), t.ValorRecebido});
        else if (!OcorrenciaLiquidacao(antes->tipo) && OcorrenciaLiquidacao(tipo))
            *antes = Lido{tipo, dataPagamento(t), t.ValorRecebido};
    };
    try {
        boleto_.ListadeBoletos().Clear();
        // The account's bank and beneficiary, as its remittances carry them: the file is read
        // only for them, never taking the bank or the beneficiary from the file.
        if (!rotinas_.PreencherCabecalhoBoleto(conta))
            throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(conta));
        boleto_.Cedente().Convenio =
            Query::scalar(QStringLiteral("SELECT CTC_CODIGO_CEDENTE FROM conta WHERE id = :id"),
                          {{QStringLiteral("id"), conta}}, conexao_)
                .toString();
        boleto_.NomeArqRetorno = Arquivo;
        boleto_.LeCedenteRetorno = false;
        const QStringList linhas = LinhasArquivoRetorno(Arquivo);
        ConferirRetornoDoCedente(boleto_, linhas, Arquivo);
        porCodigo.reserve(linhas.size());
        boleto_.setReceptorTitulos(receber);
        const auto desligar = qScopeGuard([this] { boleto_.setReceptorTitulos({}); });
        LerRetornoLinhas(boleto_, linhas, Arquivo);
        // the last title read
        for (const auto& t : boleto_.ListadeBoletos())
            receber(*t);
        boleto_.ListadeBoletos().Clear();
    } catch (const zel::ui::SilentAbort&) {
        boleto_.ListadeBoletos().Clear();
        return false;
    } catch (const std::exception& e) {
        boleto_.ListadeBoletos().Clear();
        Dialogs::instance().error(motivo(e));
        return false;
    }
    if (titulos == 0) {
        Dialogs::instance().information(QStringLiteral("Não existe nenhum boleto neste arquivo. Favor verificar."));
        return false;
    }

    QList<qlonglong> codigos = porCodigo.keys();
    std::sort(codigos.begin(), codigos.end());

    criarLista();
    criarIgnorados();
    ContasReceber->createDataSet();
    titulos_ = titulos;
    pagos_ = 0;
    pendentes_ = 0;
    DataSet& d = *ContasReceber;
    // Today once for the whole file: asking the clock at every title costs more than the rest of it.
    const QDate hoje = QDate::currentDate();
    // The columns by name once, not a name built per title and column.
    static const QStringList copiadas{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("historico"),
                                      QStringLiteral("emissao"), QStringLiteral("vencimento"), QStringLiteral("numero"),
                                      QStringLiteral("valor"), QStringLiteral("crp_nosso_numero"), QStringLiteral("nome_1"),
                                      QStringLiteral("status"), QStringLiteral("total_pago"), QStringLiteral("data_paga")};
    // Texts many rows repeat (the customer, the account, the status, the occurrence) are held once
    // and shared by every row that shows them.
    static const QStringList repetidas{QStringLiteral("nome"), QStringLiteral("nome_1"), QStringLiteral("status")};
    QSet<QString> textos;
    const auto unico = [&textos](const QVariant& v) -> QVariant {
        if (v.typeId() != QMetaType::QString)
            return v;
        return *textos.insert(v.toString());
    };
    // The instalment of a code that is no longer open (settled, or cancelled with its note), when
    // the code has no open one: why its title is left aside.
    struct ForaDeAberto {
        QString nosso, titulo, status, nota, documento, cliente;
        bool cancelada;
    };
    QHash<qlonglong, ForaDeAberto> fora;
    QSet<qlonglong> listados;
    // The open instalments listed whose titles settle nothing, and why.
    struct NaoPaga {
        QString nosso, titulo, motivo;
    };
    QHash<qlonglong, NaoPaga> naoPagas;
    const auto pagamento = [](const Lido& t) {
        return QStringLiteral("pago em %1 (%2)").arg(t.pagamento.isValid() ? data(t.pagamento) : QStringLiteral("data ausente"),
                                                   reais(t.recebido));
    };
    const auto recebido = [](const Lido& t) { return OcorrenciaLiquidacao(t.tipo) ? QVariant(t.recebido) : QVariant(); };
    try {
        // The grids are told of the lists once, when they are whole, not at every row.
        d.disableControls();
        Ignorados->disableControls();
        const auto religar = qScopeGuard([&d, this] {
            d.enableControls();
            Ignorados->enableControls();
        });
        // Instalments of this account only, the codes bound one by one, in parts.
        for (qsizetype inicio = 0; inicio < codigos.size(); inicio += CodigosPorConsulta) {
            const QList<qlonglong> parte = codigos.mid(inicio, CodigosPorConsulta);
            QVariantMap params{{QStringLiteral("conta"), conta}};
            const QString marcas = zel::db::MarcadoresLista(QStringLiteral("c"), parte, params);
            // The instalments first, each found by its account and code: neither the customer's
            // other receivables nor other codes' instalments are read, whatever the server's
            // statistics say of the tables. Those no longer open are read too, to say why their
            // titles are left aside.
            Query q(conexao_);
            q.prepare(QStringLiteral(
                          "SELECT STRAIGHT_JOIN P.id, F.nome, C.historico, C.emissao, P.numero, P.vencimento, P.valor, "
                          "P.crp_nosso_numero, CT.nome AS nome_1, P.status, P.total_pago, P.data_paga, "
                          "P.crp_codigo_nosso_numero, P.juros, P.desconto, CT.ctc_mora_juros, CT.ctc_multa, "
                          "C.tipo_planocontas, C.numero AS documento, N.NFE_NNF AS nota"
                          " FROM contas_pagar_receber_parcelas P"
                          " INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber"
                          " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
                          " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
                          " LEFT JOIN NOTA_FISCAL N ON N.NFE_ID = C.CPR_NFE_ID"
                          " WHERE C.tipo = 'receita' AND P.crp_boleto = 'S'"
                          " AND P.crp_id_conta = :conta"
                          " AND P.crp_codigo_nosso_numero IS NOT NULL AND P.crp_codigo_nosso_numero IN (%1)"
                          " ORDER BY P.crp_codigo_nosso_numero, P.id")
                          .arg(marcas));
            q.bindAll(params);
            q.exec();
            while (q.next()) {
                const qlonglong cod = q.value(QStringLiteral("crp_codigo_nosso_numero")).toLongLong();
                const auto t = porCodigo.constFind(cod);
                if (t == porCodigo.cend())
                    continue;
                const QString status = q.value(QStringLiteral("status")).toString();
                if (status != StatusParcela::Aberta) {
                    if (!fora.contains(cod))
                        fora.insert(cod, ForaDeAberto{
                                             q.value(QStringLiteral("crp_nosso_numero")).toString().trimmed(),
                                             NomeDaParcela(q.value(QStringLiteral("nome")).toString(),
                                                           q.value(QStringLiteral("historico")).toString(),
                                                           q.value(QStringLiteral("numero")), q.value(QStringLiteral("valor")).toDouble()),
                                             status, q.value(QStringLiteral("nota")).toString().trimmed(),
                                             q.value(QStringLiteral("documento")).toString().trimmed(),
                                             q.value(QStringLiteral("nome")).toString().trimmed(),
                                             status == StatusParcela::CanceladoNF
                                                 || q.value(QStringLiteral("tipo_planocontas")).toString() == QLatin1String("nf_canc")});
                    continue;
                }
                listados.insert(cod);
                const bool liquidacao = OcorrenciaLiquidacao(t->tipo);
                const QDate& pagamentoData = t->pagamento;
                const QString falta = liquidacao ? pendencia(pagamentoData, t->recebido, hoje, q) : QString();
                const bool pago = liquidacao && falta.isEmpty();
                d.append();
                d.setValue(QStringLiteral("Selecionar"), QStringLiteral("N"));
                for (const QString& c : copiadas)
                    d.setValue(c, repetidas.contains(c) ? unico(q.value(c)) : q.value(c));
                d.setValue(QStringLiteral("data_pagamento"), pagamentoData.isValid() ? QVariant(pagamentoData) : QVariant());
                d.setValue(QStringLiteral("valor_pagamento"), t->recebido);
                d.setValue(QStringLiteral("ocorrencia"), descricoes.value(int(t->tipo)));
                d.setValue(QStringLiteral("pago"), pago ? QStringLiteral("S") : QStringLiteral("N"));
                d.setValue(QStringLiteral("pendencia"), falta);
                d.post();
                if (pago)
                    ++pagos_;
                if (!falta.isEmpty())
                    ++pendentes_;
                if (!pago)
                    naoPagas.insert(cod, {q.value(QStringLiteral("crp_nosso_numero")).toString().trimmed(),
                                          NomeDaParcela(q.value(QStringLiteral("nome")).toString(),
                                                        q.value(QStringLiteral("historico")).toString(),
                                                        q.value(QStringLiteral("numero")), q.value(QStringLiteral("valor")).toDouble()),
                                          liquidacao ? falta : QStringLiteral("a ocorrência não é pagamento")});
            }
        }
        // The file's titles left aside, in the order of their codes, then those without a code.
        for (const qlonglong cod : std::as_const(codigos)) {
            const Lido& t = porCodigo[cod];
            const bool liquidacao = OcorrenciaLiquidacao(t.tipo);
            const QString ocorrencia = descricoes.value(int(t.tipo));
            if (listados.contains(cod)) {
                const auto n = naoPagas.constFind(cod);
                if (n != naoPagas.cend())
                    ignorar(n->nosso, n->titulo, ocorrencia, recebido(t), n->motivo);
                continue;
            }
            const auto f = fora.constFind(cod);
            if (f == fora.cend()) {
                ignorar(NossoDoCodigo(cod), QString(), ocorrencia, recebido(t),
                        (liquidacao ? pagamento(t) + QStringLiteral(", mas") : QStringLiteral("a ocorrência não é pagamento, e"))
                            + QStringLiteral(" nenhuma parcela de boleto desta conta tem este nosso número"));
                continue;
            }
            const QString nota = !f->nota.isEmpty() ? QStringLiteral("a Nota Fiscal nº %1").arg(f->nota)
                                                    : QStringLiteral("a nota do documento %1").arg(f->documento);
            if (f->cancelada && liquidacao)
                ignorar(f->nosso, f->titulo, ocorrencia, recebido(t),
                        QStringLiteral("%1, mas %2 foi cancelada: a parcela não é baixada, e o valor de %3 deve ser devolvido ao "
                                       "cliente %4")
                            .arg(pagamento(t), nota, reais(t.recebido), f->cliente),
                        true);
            else if (f->cancelada)
                ignorar(f->nosso, f->titulo, ocorrencia, recebido(t),
                        QStringLiteral("a parcela foi cancelada com %1 (a ocorrência não é pagamento)").arg(nota));
            else
                ignorar(f->nosso, f->titulo, ocorrencia, recebido(t),
                        (liquidacao ? pagamento(t) + QStringLiteral(", mas a parcela") : QStringLiteral("a ocorrência não é pagamento, e a parcela"))
                            + QStringLiteral(" já está com a situação \"%1\"").arg(TSistema_Global::GetST_Label(f->status)));
        }
        for (const auto& [documento, t] : std::as_const(semCodigo))
            ignorar(QString(), documento.isEmpty() ? QString() : QStringLiteral("documento %1").arg(documento),
                    descricoes.value(int(t.tipo)), recebido(t), QStringLiteral("o título não traz nosso número"));
        d.first();
        Ignorados->first();
    } catch (const zel::ui::SilentAbort&) {
        criarLista();
        criarIgnorados();
        carregado_ = false;
        return false;
    } catch (const std::exception& e) {
        criarLista();
        criarIgnorados();
        carregado_ = false;
        Dialogs::instance().error(QStringLiteral("Não foi possível ler as parcelas do arquivo. Motivo: ") + motivo(e));
        return false;
    }
    carregado_ = true;
    // "sucesso" only over a file that settles something.
    QString texto = pagos_ > 0 ? QStringLiteral("Boletos importados com sucesso!\nParcelas a baixar: %1.").arg(pagos_)
                               : QStringLiteral("Nenhuma parcela deste arquivo será baixada.");
    if (pendentes_ > 0)
        texto += QStringLiteral("\nParcelas pagas que não serão baixadas por divergência de data ou valor: %1 "
                                "(veja a coluna Pendência).")
                     .arg(pendentes_);
    if (!devolucoes_.isEmpty())
        texto += QStringLiteral("\nPagamentos de parcelas de notas canceladas, a devolver aos clientes: %1.").arg(devolucoes_.size());
    texto += linhasIgnorados();
    if (pagos_ > 0 && devolucoes_.isEmpty())
        Dialogs::instance().information(texto);
    else
        Dialogs::instance().warning(texto);
    return true;
}

int TRetornoBancario::Baixar()
{
    baixadas_ = 0;
    ignoradas_ = 0;
    const QString prefixo = QStringLiteral("Não foi possível atualizar o recebimento das contas. Motivo: ");
    if (!carregado_ || !ContasReceber->active()) {
        Dialogs::instance().warning(prefixo + QStringLiteral("nenhum arquivo de retorno foi carregado."));
        return -1;
    }
    QList<TBoletosReceber::BaixaRetorno> baixas;
    QHash<int, int> linhaDaParcela;
    const DataSet& d = *ContasReceber;
    for (int i = 0; i < d.recordCount(); ++i) {
        if (d.valueAt(i, QStringLiteral("pago")).toString() != QLatin1String("S"))
            continue;
        // only rows whose date and amount were found sound when the file was read
        baixas.push_back({d.valueAt(i, QStringLiteral("id")).toInt(), d.valueAt(i, QStringLiteral("valor_pagamento")).toDouble(),
                          d.valueAt(i, QStringLiteral("data_pagamento")).toDate()});
        linhaDaParcela.insert(baixas.back().Codigo, i);
    }
    const QString pendentes = pendentes_ > 0
        ? QStringLiteral("\nParcelas não baixadas por divergência de data ou valor: %1 (veja a coluna Pendência).")
              .arg(pendentes_)
        : QString();
    if (baixas.isEmpty()) {
        ignoradas_ = titulos_;
        Dialogs::instance().warning(
            QStringLiteral("Nenhuma parcela foi baixada: o arquivo não traz pagamento de boleto em aberto. "
                           "Títulos ignorados: %1.")
                .arg(ignoradas_)
            + pendentes + linhasIgnorados());
        return 0;
    }
    QList<int> jaBaixadas;
    try {
        // Still open: one settled meanwhile (another window, another user) stays as it is.
        zel::db::runUnit(conexao_,
                         [&] { jaBaixadas = rotinas_.AtualizarContasPagarRetorno(baixas, StatusParcela::BancoPaga); });
    } catch (const zel::ui::SilentAbort&) {
        return -1;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(prefixo + motivo(e));
        return -1;
    }
    baixadas_ = int(baixas.size() - jaBaixadas.size());
    ignoradas_ = titulos_ - baixadas_;
    carregado_ = false;
    // The ones another user settled meanwhile are named before the others left aside.
    QStringList outroUsuario;
    for (const int id : std::as_const(jaBaixadas)) {
        const int i = linhaDaParcela.value(id);
        outroUsuario << LinhaIgnorado(d.valueAt(i, QStringLiteral("crp_nosso_numero")).toString().trimmed(),
                                      NomeDaParcela(d.valueAt(i, QStringLiteral("nome")).toString(),
                                                    d.valueAt(i, QStringLiteral("historico")).toString(),
                                                    d.valueAt(i, QStringLiteral("numero")),
                                                    d.valueAt(i, QStringLiteral("valor")).toDouble()),
                                      QStringLiteral("já baixada por outro usuário, mantida como estava"));
    }
    QString texto = QStringLiteral("Parcelas pagas com sucesso!\nParcelas baixadas: %1. Títulos do arquivo ignorados: %2.")
                        .arg(baixadas_)
                        .arg(ignoradas_);
    if (!jaBaixadas.isEmpty())
        texto += QStringLiteral("\nParcelas já baixadas por outro usuário, mantidas como estavam: %1.").arg(jaBaixadas.size());
    texto += pendentes + linhasIgnorados(outroUsuario);
    if (baixadas_ == 0) {
        Dialogs::instance().warning(QStringLiteral("Nenhuma parcela foi baixada.") + texto.mid(texto.indexOf(QLatin1Char('\n'))));
        return 0;
    }
    if (devolucoes_.isEmpty())
        Dialogs::instance().information(texto);
    else
        Dialogs::instance().warning(texto);
    return baixadas_;
}

} // namespace vorq
