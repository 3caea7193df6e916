// Saving the header of a note from the invoice editor: the header rules, then one unit of work
// that takes the number (when the note has none), builds the access key and writes the row, so a
// refused or failed save never uses up a number.
#include "fiscal/chave_acesso_nf.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/valores_nota.h"

#include "app/util_excecao.h"
#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

using zel::db::DataSet;

namespace {

const QString kNNF = QStringLiteral("NFE_NNF");

QString textoDe(const DataSet& n, const char* coluna)
{
    const zel::db::Field* f = n.findField(QString::fromLatin1(coluna));
    return f && !f->isNull() ? f->asString() : QString();
}

bool nulo(const DataSet& n, const char* coluna)
{
    const zel::db::Field* f = n.findField(QString::fromLatin1(coluna));
    return !f || f->isNull();
}

int inteiro(const DataSet& n, const char* coluna)
{
    return nulo(n, coluna) ? 0 : n.value(QString::fromLatin1(coluna)).toInt();
}

// A refusal found while the save's unit runs (the key cannot be built): shown as a warning.
struct RecusaGravacao : std::runtime_error {
    explicit RecusaGravacao(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

const char* const kSemEstado =
    "O Estado do Emitente(Empresa) não está informado: a chave de acesso da Nota Fiscal não pode ser gerada. "
    "Favor verificar.";
const char* const kChaveInvalida =
    "A chave de acesso da Nota Fiscal não pôde ser gerada com 44 dígitos. Verifique o CNPJ do Emitente(Empresa), "
    "o modelo, a série e o número da Nota Fiscal.";

QString NumeroEmUso(const QString& modelo, const QString& serie, const QString& numero)
{
    return QStringLiteral("Já existe uma Nota Fiscal do modelo %1, série %2, com o número %3. Favor verificar.")
        .arg(modelo.trimmed(), serie.trimmed(), numero.trimmed());
}

} // namespace

QString TDMManutencaoFiscal::RegraCabecalhoNotaFiscal(const DataSet& n)
{
    if (textoDe(n, "NFE_STATUS") != QLatin1String("A"))
        return QStringLiteral("Somente Notas Fiscais com status \"Aberta\" poderão ser alteradas. Favor verificar.");
    const int tipo = inteiro(n, "NFE_TPNF");
    const int emissao = inteiro(n, "NFE_TPEMIS");
    if (n.editing() && tipo == 2 && textoDe(n, "NFE_NNF").trimmed().isEmpty())
        return QStringLiteral("O número da Nota Fiscal de Entrada é de preenchimento obrigatório. Favor verificar.");
    // A number typed by hand is 1 to 999999999: a note 0 would carry zeros in its key, and no
    // numbering tells two of them apart.
    if (!NumeroNotaFiscalSimples(textoDe(n, "NFE_NNF")))
        return MensagemNumeroInvalido();
    if (const QString digitos = DigitosNumeroNotaFiscal(textoDe(n, "NFE_NNF"));
        !digitos.isEmpty() && !NumeroNotaFiscalValido(digitos))
        return MensagemNumeroInvalido();
    if (!SerieNotaFiscal(textoDe(n, "NFE_SERIE")))
        return MensagemSerieInvalida();
    if (n.state() == zel::db::DataSet::State::Edit && !nulo(n, "NFE_ID") &&
        GetNotaFiscalPossuiImportacao(inteiro(n, "NFE_ID"))) {
        const zel::db::Field& prt = n.field(QStringLiteral("NFE_PRT_ID"));
        if (prt.value() != prt.oldValue())
            return QStringLiteral("O cliente/fornecedor não poderá ser alterado, pois já existe item importado da "
                                  "venda/pedido.");
    }
    if (tipo == 1 && nulo(n, "NFE_VENDEDOR_PRT_ID"))
        return QStringLiteral("O vendedor é de preenchimento obrigatório. Favor verificar");
    if (!IdentificacaoOperacaoNFeValida(inteiro(n, "NFE_PRT_ID"), inteiro(n, "NFE_IDDEST")))
        return QStringLiteral("A Identificação da Operação (Interna, Interestadual, Externa) estão marcadas "
                              "incorretamente.");
    if (emissao == 3 && !PossuiSerieSCANValida(textoDe(n, "NFE_SERIE").trimmed()))
        return QStringLiteral("A série da Nota Fiscal não está em um intervalo permitido (900 a 999).\rFavor verificar.");
    if (!nulo(n, "NFE_DSAIENT") && !nulo(n, "NFE_DEMI") &&
        n.field(QStringLiteral("NFE_DSAIENT")).asDate() < n.field(QStringLiteral("NFE_DEMI")).asDate())
        return QStringLiteral("A data de saída está menor que a data de emissão.\rFavor verificar.");
    if (!nulo(n, "NFE_INDPRES") && inteiro(n, "NFE_INDPRES") == 4 && textoDe(n, "NFE_MOD").trimmed() == QLatin1String("55"))
        return QStringLiteral("NF-e com indicativo de NFC-e com entrega a domicílio.\rFavor verificar.");
    const bool comData = !nulo(n, "NFE_DHCONT");
    const bool comJustificativa = !textoDe(n, "NFE_XJUST").isEmpty();
    if (emissao == 1 && (comData || comJustificativa))
        return QStringLiteral("Justificativa de entrada em contingência não deve ser informada para tipo de emissão "
                              "normal.\rFavor verificar.");
    if ((emissao == 2 || emissao == 4 || emissao == 5 || emissao == 9) && (!comData || !comJustificativa))
        return QStringLiteral("A Justificativa de entrada em contingência deve ser informada.\rFavor verificar.");
    return {};
}

bool TDMManutencaoFiscal::GravarNotaFiscal(bool MostrarMensagem, QString* CampoRecusado, bool Numerar)
{
    DataSet& n = *cdsNotaFiscal;
    auto& avisos = zel::ui::Dialogs::instance();
    if (CampoRecusado)
        CampoRecusado->clear();

    // A number typed by hand is stored as its digits, nine of them as the numbers the program
    // gives ("000.000.042" as the DANFE prints it and "42" are 000000042), and a series as its
    // digits 0 to 9 ("２" is 2), so each is keyed, compared, printed and sorted as the number it
    // is. A number out of range or that is not plainly digits stays as typed, for the rule below
    // to refuse.
    if (n.editing() && !nulo(n, "NFE_NNF") && NumeroNotaFiscalSimples(textoDe(n, "NFE_NNF"))) {
        const QString digitado = textoDe(n, "NFE_NNF");
        const QString digitos = DigitosNumeroNotaFiscal(digitado);
        const QString guardado = NumeroNotaFiscalValido(digitos) ? FormatarNumeroNotaFiscal(digitos.toInt()) : digitos;
        if (guardado != digitado.trimmed())
            n.setValue(kNNF, guardado);
    }
    if (n.editing() && !nulo(n, "NFE_SERIE")) {
        const QString digitada = textoDe(n, "NFE_SERIE");
        if (const auto serie = SerieNotaFiscal(digitada); serie && *serie != digitada)
            n.setValue(QStringLiteral("NFE_SERIE"), *serie);
    }

    const QString regra = RegraCabecalhoNotaFiscal(n);
    if (!regra.isEmpty()) {
        avisos.warning(regra);
        return false;
    }
    if (!n.editing()) {
        // Nothing typed since the last save: the row is stored as it is.
        if (MostrarMensagem)
            avisos.information(QStringLiteral("Nota Fiscal salva com sucesso!"));
        if (n.active() && !n.isEmpty())
            n.edit();
        return true;
    }

    const int tipo = inteiro(n, "NFE_TPNF");
    // A supplier's note keeps the key typed in, and a note read from its file the key written in it.
    const bool emitida = (tipo == 0 || tipo == 1) && !zel::fiscal::NotaDeFora(n);

    // Issuer data of the key, read before anything is written.
    int codigoUF = -1;
    QString cnpj;
    if (emitida) {
        auto empresa = GetEmpresa();
        QString uf;
        if (!empresa->isEmpty()) {
            empresa->first();
            uf = empresa->value(QStringLiteral("EMP_UF")).toString().trimmed();
            cnpj = empresa->value(QStringLiteral("EMP_CNPJ")).toString();
        }
        codigoUF = uf.isEmpty() ? -1 : GetCodigoEstado(uf);
        if (codigoUF < 0) {
            avisos.warning(QString::fromUtf8(kSemEstado));
            return false;
        }
        // Refused before anything is stored: no key is built from a CNPJ with letters.
        if (vorq::CNPJComLetras(cnpj)) {
            avisos.warning(vorq::MensagemCNPJComLetras(QStringLiteral("Nota Fiscal"),
                                                       QStringLiteral("o CNPJ do emitente (empresa)"), cnpj));
            return false;
        }
    }

    for (int i = 0; i < n.fieldCount(); ++i) {
        const zel::db::Field& f = n.fieldAt(i);
        if (!f.required() || f.calculated())
            continue;
        if (f.isNull() || f.asString().isEmpty()) {
            avisos.warning(QStringLiteral("Preencha o campo \" ") + f.displayLabel() + QLatin1Char('"'));
            if (CampoRecusado)
                *CampoRecusado = f.name();
            return false;
        }
    }

    const QString modelo = textoDe(n, "NFE_MOD").trimmed();
    if (modelo == QLatin1String("06") || modelo == QLatin1String("28") || modelo == QLatin1String("29"))
        n.setValue(QStringLiteral("NFE_CONSUMO_C500"), QStringLiteral("S"));
    else if (modelo != QLatin1String("55"))
        n.setValue(QStringLiteral("NFE_CONSUMO_C500"), QStringLiteral("N"));

    // What the unit may change in the row, put back when it does not commit.
    const QVariant numeroAntes = n.value(kNNF);
    const QVariant idAntes = n.value(QStringLiteral("NFE_ID"));
    const int emissao = inteiro(n, "NFE_TPEMIS");
    QString numeroTentado;
    try {
        zel::db::Connection& c = zel::db::Connection::shared();
        zel::db::runUnit(c, [&] {
            n.setValue(kNNF, numeroAntes);
            // A new note takes its id inside the unit that writes it, from the notes' counter, as
            // party ids are taken: when the unit runs again (a cluster conflict) it takes a new
            // one, since the one taken before went back with the rollback.
            n.setValue(QStringLiteral("NFE_ID"), idAntes);
            if (n.state() == DataSet::State::Insert && idAntes.isNull())
                n.setValue(QStringLiteral("NFE_ID"), TUtil::ProximoCodigo(c, QStringLiteral("GEN_NOTA_FISCAL_ID"),
                                                                          QStringLiteral("NOTA_FISCAL"),
                                                                          QStringLiteral("NFE_ID")));
            const QString serie = textoDe(n, "NFE_SERIE");
            if (emitida && Numerar && numeroAntes.toString().trimmed().isEmpty()) {
                int numero = -1;
                if (emissao == 3) {
                    if (PossuiCodigoAutomaticamenteSCAN())
                        numero = GerarCodigoAutomaticamenteSCAN(false, modelo, serie);
                } else {
                    numero = GerarCodigoAutomaticamente(false, modelo, serie);
                }
                if (numero > 0)
                    n.setValue(kNNF, FormatarNumeroNotaFiscal(numero));
            }
            // A number typed by hand that another note of the same numbering holds.
            numeroTentado = textoDe(n, "NFE_NNF");
            const QString numeracao =
                ChaveNumeracao(modelo, serie, numeroTentado, tipo, n.value(QStringLiteral("NFE_PRT_ID")));
            if (NotaComNumeracao(numeracao, nulo(n, "NFE_ID") ? -1 : inteiro(n, "NFE_ID")) > 0)
                throw RecusaGravacao(NumeroEmUso(modelo, serie, numeroTentado));
            // Without a number there is no key yet: it is built when the number is taken.
            if (emitida && !textoDe(n, "NFE_NNF").trimmed().isEmpty()) {
                const QString numero = textoDe(n, "NFE_NNF").trimmed();
                const qint64 valorNumero = numero.toLongLong();
                int cnf = inteiro(n, "NFE_CNF");
                if (cnf <= 0 || cnf > 99999999 || cnf == valorNumero)
                    cnf = zel::fiscal::SortearCodigoNumericoNF(valorNumero);
                zel::fiscal::DadosChaveNF dados;
                dados.CodigoUF = codigoUF;
                dados.Emissao = n.field(QStringLiteral("NFE_DEMI")).asDate();
                dados.CNPJ = cnpj;
                dados.Modelo = modelo;
                dados.Serie = textoDe(n, "NFE_SERIE");
                dados.Numero = numero;
                dados.TipoEmissao = emissao;
                dados.CodigoNumerico = cnf;
                const QString chave = zel::fiscal::MontarChaveAcessoNF(dados);
                if (!zel::fiscal::ChaveAcessoNFValida(chave))
                    throw RecusaGravacao(QString::fromUtf8(kChaveInvalida));
                n.setValue(QStringLiteral("NFE_CNF"), cnf);
                n.setValue(QStringLiteral("NFE_CHAVE"), chave);
                n.setValue(QStringLiteral("NFE_CDV"), chave.right(1).toInt());
            }
            n.post();
        });
    } catch (const std::exception& e) {
        // The unit was rolled back: a number it took was given back, so the row must not keep it.
        if (n.editing()) {
            n.setValue(kNNF, numeroAntes);
            n.setValue(QStringLiteral("NFE_ID"), idAntes);
        }
        if (dynamic_cast<const zel::ui::SilentAbort*>(&e))
            return false;
        if (dynamic_cast<const RecusaGravacao*>(&e))
            avisos.warning(QString::fromUtf8(e.what()));
        else if (auto* d = dynamic_cast<const zel::db::DbError*>(&e);
                 d && d->code() == 1062 && QByteArray(d->what()).contains("ux_nota_fiscal_numeracao"))
            // Another user stored the same number between the check and the write.
            avisos.warning(NumeroEmUso(modelo, textoDe(n, "NFE_SERIE"), numeroTentado));
        else
            TUtil::TratarExcecao(e);
        return false;
    }
    if (MostrarMensagem)
        avisos.information(QStringLiteral("Nota Fiscal salva com sucesso!"));
    n.edit();
    return true;
}
