// One-statement services of the fiscal data module: the queries the NF-e builder and the prints
// read, the checks the note list runs before a note is sent, and a few single writes.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/cfop_correspondencia.h"
#include "platform/text/texto.h"
#include "fiscal/escrita_nf.h"
#include "fiscal/valores_nota.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QLocale>

using zel::db::DataSet;
using zel::db::Query;

namespace {

QVariantMap um(const char* nome, const QVariant& valor)
{
    return {{QString::fromLatin1(nome), valor}};
}

// FEDERAL, ESTADUAL and MUNICIPAL summed over the items the condition picks that have an IBPT row
// of their NCM (no exception code) for the state.
QString sqlTribAprox(const QString& condicao)
{
    // On the item's part of the note total, as its NF-e writes it.
    const QString t = zel::fiscal::SqlValorNota();
    return QStringLiteral(
               "SELECT COALESCE(SUM(%1 * CASE WHEN I.NFI_ICMS_ORIG IN (0, 3, 4, 5) THEN COALESCE(B.IBPT_ALIQ_FED_NACIONAL, 0)"
               " WHEN I.NFI_ICMS_ORIG IN (1, 2, 6, 7) THEN COALESCE(B.IBPT_ALIQ_FED_IMPORTADO, 0) ELSE 0 END / 100), 0) AS FEDERAL,"
               " COALESCE(SUM(%1 * COALESCE(B.IBPT_ALIQ_ESTADUAL, 0) / 100), 0) AS ESTADUAL,"
               " COALESCE(SUM(%1 * COALESCE(B.IBPT_ALIQ_MUNICIPAL, 0) / 100), 0) AS MUNICIPAL"
               " FROM NOTA_FISCAL_ITEM I INNER JOIN IBPT B ON B.IBPT_NCM = I.NFI_NCM AND B.IBPT_EX IS NULL"
               " AND B.IBPT_UF = :UF WHERE %2")
        .arg(t, condicao);
}

struct ExclusaoSped {
    const char* tabela;
    const char* chave;
    const char* motivo;
};

void excluirSped(const ExclusaoSped& e, int Identificador, bool Transacao, zel::db::Connection& c)
{
    zel::fiscal::EscreverNF(Transacao, QString::fromUtf8(e.motivo), [&] {
        // Table and key come from the fixed list below.
        Query::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(QLatin1String(e.tabela), QLatin1String(e.chave)),
                       {{QStringLiteral("ID"), Identificador}}, c);
    });
}

const ExclusaoSped kE110{"SPED_E110", "E10_ID", "Não foi possível excluir o Saldo Anterior Credor. Motivo: "};
const ExclusaoSped kE111{"SPED_E111", "E11_ID", "Não foi possível excluir o Ajuste/Benefício/Incentivo. Motivo: "};
const ExclusaoSped kE112{"SPED_E112", "E12_ID", "Não foi possível excluir o Processo. Motivo: "};
const ExclusaoSped kE113{"SPED_E113", "E13_ID", "Não foi possível excluir o Documento Fiscal. Motivo: "};
const ExclusaoSped kE116{"SPED_E116", "E16_ID",
                         "Não foi possível excluir a Obrigação Recolhida ou a Recolher. Motivo: "};
const ExclusaoSped kE210{"SPED_E210", "E210_ID", "Não foi possível excluir o Registro E210. Motivo: "};
const ExclusaoSped kE220{"SPED_E220", "E220_ID", "Não foi possível excluir o Registro E220. Motivo: "};
const ExclusaoSped kE230{"SPED_E230", "E230_ID", "Não foi possível excluir o Registro E230. Motivo: "};
const ExclusaoSped kE240{"SPED_E240", "E240_ID", "Não foi possível excluir o Registro E240. Motivo: "};
const ExclusaoSped kE250{"SPED_E250", "E250_ID", "Não foi possível excluir o Registro E250. Motivo: "};
const ExclusaoSped kE510{"SPED_E510", "E510_ID", "Não foi possível excluir o Registro E510. Motivo: "};
const ExclusaoSped kE530{"SPED_E530", "E530_ID", "Não foi possível excluir o Registro E530. Motivo: "};

} // namespace

// --- document getters -------------------------------------------------------------------------

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalNFe(int Identificador)
{
    return abrir(QStringLiteral("SELECT N.*, C.*, P.* FROM NOTA_FISCAL N "
                                "LEFT JOIN CFOP C ON N.NFE_CFOP = C.CFO_ID "
                                "LEFT JOIN PARTICIPANTE P ON N.NFE_PRT_ID = P.PRT_ID WHERE N.NFE_ID = :NFE_ID"),
                 um("NFE_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalReferenciaNFe(int Identificador)
{
    return abrir(QStringLiteral("SELECT R.*, P1.PRT_CNPJ AS NFR_PTR_CNPJ, P2.PRT_CNPJ AS NFP_PTR_CNPJ, "
                                "P2.PRT_IE AS NFP_PRT_IE FROM NOTA_FISCAL_REFERENCIADA R "
                                "LEFT JOIN PARTICIPANTE P1 ON P1.PRT_ID = R.NFR_REFNF_PRT_ID "
                                "LEFT JOIN PARTICIPANTE P2 ON P2.PRT_ID = R.NFR_REFNFP_PRT_ID "
                                "WHERE R.NFR_NFE_ID = :NFR_NFE_ID ORDER BY R.NFR_ID"),
                 um("NFR_NFE_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalItens(int Identificador)
{
    return abrir(QStringLiteral("SELECT I.*, M.id AS PTR_ID, M.codigo_barras AS PTR_GTIN, M.codigo AS PTR_CODIGO_INTERNO, "
                                "M.uni_medida AS PTR_ID_UNIDADE_PRODUTO, M.nome AS PTR_NOME, M.descricao AS PTR_DESCRICAO, "
                                "C.nome AS COR_DESCRICAO, T.descricao AS TAMANHO_DESCRICAO "
                                "FROM NOTA_FISCAL_ITEM I INNER JOIN materia_prima M ON M.id = I.NFI_PRD_ID "
                                "LEFT JOIN Cor C ON C.codigo = I.NFI_COR LEFT JOIN TAMANHO T ON T.codigo = I.NFI_TAMANHO "
                                "WHERE I.NFI_NFE_ID = :NFI_NFE_ID ORDER BY I.NFI_NITEM"),
                 um("NFI_NFE_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalDI(int Identificador)
{
    return abrir(QStringLiteral("SELECT * FROM NOTA_FISCAL_DI WHERE NFD_NFI_ID = :NFD_NFI_ID ORDER BY NFD_ID"),
                 um("NFD_NFI_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalAdicao(int Identificador)
{
    return abrir(QStringLiteral("SELECT * FROM NOTA_FISCAL_ADICAO WHERE NFA_NFD_ID = :NFA_NFD_ID ORDER BY NFA_ID"),
                 um("NFA_NFD_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalItemLoteRegistro(int CodigoNotaFiscalItem)
{
    return abrir(QStringLiteral("SELECT * FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = :NFL_NFI_ID ORDER BY NFL_ID"),
                 um("NFL_NFI_ID", CodigoNotaFiscalItem));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalLotePorCodigo(int CodigoItem)
{
    return GetNotaFiscalItemLoteRegistro(CodigoItem);
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalItemGrade(int CodigoItem)
{
    return abrir(QStringLiteral("SELECT NIG_GRL_LINHA_ID AS Linha, NIG_GRL_COLUNA_ID AS Coluna, "
                                "NIG_QUANTIDADE AS Quantidade FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = :NIG_NFI_ID"),
                 um("NIG_NFI_ID", CodigoItem));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalVolumeLote(int Identificador)
{
    return abrir(QStringLiteral("SELECT NFL_NLACRE FROM NOTA_FISCAL_LACRE WHERE NFL_NFE_ID = :NFL_NFE_ID ORDER BY NFL_ID"),
                 um("NFL_NFE_ID", Identificador));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNFeItemTribAprox(int CodigoNotaFiscalItem, const QString& UF)
{
    return abrir(sqlTribAprox(QStringLiteral("I.NFI_ID = :ID")),
                 {{QStringLiteral("ID"), CodigoNotaFiscalItem}, {QStringLiteral("UF"), UF}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNFeCabecalhoTribAprox(int CodigoNotaFiscal, const QString& UF)
{
    return abrir(sqlTribAprox(QStringLiteral("I.NFI_NFE_ID = :ID")),
                 {{QStringLiteral("ID"), CodigoNotaFiscal}, {QStringLiteral("UF"), UF}});
}

double TDMManutencaoFiscal::GetNotaFiscalTotal(int Codigo)
{
    return escalar(QStringLiteral("SELECT COALESCE(SUM(NFI_VTOTTRIB), 0) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID"),
                   um("ID", Codigo))
        .toDouble();
}

bool TDMManutencaoFiscal::PossuiISSQN(int Codigo)
{
    return !escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID AND NFI_TIPO_TRIBUTACAO = 1 LIMIT 1"),
                    um("ID", Codigo))
                .isNull();
}

QString TDMManutencaoFiscal::GetNotaFiscalItemGradeDescricao(int Codigo)
{
    auto q = abrir(QStringLiteral("SELECT L.grl_sigla AS LINHA, C.grc_sigla AS COLUNA, G.NIG_QUANTIDADE AS QUANTIDADE "
                                  "FROM NOTA_FISCAL_ITEM_GRADE G "
                                  "INNER JOIN GRADE_LINHA L ON L.grl_id = G.NIG_GRL_LINHA_ID "
                                  "INNER JOIN GRADE_COLUNA C ON C.grc_id = G.NIG_GRL_COLUNA_ID "
                                  "WHERE G.NIG_NFI_ID = :ID ORDER BY C.grc_sigla, L.grl_sigla"),
                   um("ID", Codigo));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString texto;
    for (q->first(); !q->eof(); q->next())
        texto += q->value(QStringLiteral("LINHA")).toString() + QStringLiteral(" - ") +
                 q->value(QStringLiteral("COLUNA")).toString() + QStringLiteral(" - ") +
                 zel::texto::TextoNumero(q->value(QStringLiteral("QUANTIDADE")).toDouble(), 2, br) + QStringLiteral("; ");
    return texto;
}

QString TDMManutencaoFiscal::GetNotaFiscalRomaneio(int Codigo, const QString& NotasFiscais)
{
    // The ids are bound one by one; anything in the list that is not a number is no note.
    QStringList marcadores;
    QVariantMap params{{QStringLiteral("PRT"), Codigo}};
    for (const QString& parte : NotasFiscais.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QString nome = QStringLiteral("N%1").arg(marcadores.size());
        marcadores << QLatin1Char(':') + nome;
        params.insert(nome, id);
    }
    if (marcadores.isEmpty())
        return {};
    auto q = abrir(QStringLiteral("SELECT DISTINCT NFE_NNF FROM VIEW_NOTA_FISCAL WHERE NFE_PRT_ID = :PRT "
                                  "AND NFE_ID IN (%1) ORDER BY NFE_NNF")
                       .arg(marcadores.join(QStringLiteral(", "))),
                   params);
    QStringList numeros;
    for (q->first(); !q->eof(); q->next())
        numeros << QStringLiteral("%1").arg(q->value(QStringLiteral("NFE_NNF")).toString().trimmed().toLongLong(), 6, 10,
                                            QLatin1Char('0'));
    return numeros.join(QLatin1Char(','));
}

// --- pre-send checks -------------------------------------------------------------------------

bool TDMManutencaoFiscal::PossuiItensNFe(int Identificador)
{
    return !escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID LIMIT 1"), um("ID", Identificador))
                .isNull();
}

bool TDMManutencaoFiscal::NFePossuiNFeReferencia(int CodigoNF)
{
    return NFePosuiQuantidadeNFeReferencia(CodigoNF) > 0;
}

int TDMManutencaoFiscal::NFePosuiQuantidadeNFeReferencia(int CodigoNF)
{
    return escalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_REFERENCIADA WHERE NFR_NFE_ID = :ID"), um("ID", CodigoNF))
        .toInt();
}

bool TDMManutencaoFiscal::PossuiItemImportacaoSemDI(int Identificador)
{
    return !escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = :ID "
                                   "AND LEFT(CAST(I.NFI_CFOP AS CHAR), 1) = '3' "
                                   "AND NOT EXISTS (SELECT 1 FROM NOTA_FISCAL_DI D WHERE D.NFD_NFI_ID = I.NFI_ID) "
                                   "AND NOT EXISTS (SELECT 1 FROM CFOP_REGRA_IMPORTACAO R WHERE R.CRI_CFOP = I.NFI_CFOP) "
                                   "LIMIT 1"),
                    um("ID", Identificador))
                .isNull();
}

bool TDMManutencaoFiscal::GetNotaFiscalAbertaEntrada(int CodigoNotaFiscal)
{
    return !escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE NFE_ID = :ID AND NFE_TPNF = 2 AND NFE_STATUS = 'A'"),
                    um("ID", CodigoNotaFiscal))
                .isNull();
}

bool TDMManutencaoFiscal::GetNotaFiscalAbertaSaida(int CodigoNotaFiscal)
{
    return !escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE NFE_ID = :ID AND NFE_TPNF = 1 AND NFE_STATUS = 'A'"),
                    um("ID", CodigoNotaFiscal))
                .isNull();
}

bool TDMManutencaoFiscal::IdentificacaoOperacaoCFOP(int Identificador, int IdentificadorOperacao)
{
    QString permitidos;
    switch (IdentificadorOperacao) {
    case 1: permitidos = QStringLiteral("'1', '5'"); break;
    case 2: permitidos = QStringLiteral("'2', '6'"); break;
    case 3: permitidos = QStringLiteral("'3', '7'"); break;
    default: return true;
    }
    return escalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID "
                                  "AND LEFT(COALESCE(CAST(NFI_CFOP AS CHAR), ''), 1) NOT IN (%1) LIMIT 1")
                       .arg(permitidos),
                   um("ID", Identificador))
        .isNull();
}

// --- other operations -------------------------------------------------------------------------

bool TDMManutencaoFiscal::PossuiConfiguracaoCFOPCategoria(int CFOPDe, int CFOPAte, int CodigoConfiguracao)
{
    const bool outra = !escalar(QStringLiteral("SELECT 1 FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = :DE "
                                               "AND PCC_ID <> :ID LIMIT 1"),
                                {{QStringLiteral("DE"), CFOPDe}, {QStringLiteral("ID"), CodigoConfiguracao}})
                            .isNull();
    if (outra) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Já existe regra com o CFOP De. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    if (CFOPDe == CFOPAte) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("O CFOP De não pode ser igual ao CFOP Para. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    // The supplier's exit CFOP goes to the registered entry CFOP of its origin: anything else on
    // the imported items is refused by the EFD, and a code without a row of its own leaves notes
    // that no screen, print or book can describe.
    if (const QString motivo = zel::fiscal::MotivoCorrespondenciaInvalida(CFOPDe, CFOPAte, true); !motivo.isEmpty()) {
        zel::ui::Dialogs::instance().warning(motivo.left(1).toUpper() + motivo.mid(1) +
                                             QStringLiteral(". Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    if (escalar(QStringLiteral("SELECT 1 FROM CFOP WHERE CFO_ID = :ATE"), um("ATE", CFOPAte)).isNull()) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O CFOP Para %1 não está cadastrado. Cadastre-o em CFOP antes de usá-lo na correspondência. "
                           "Favor verificar.")
                .arg(CFOPAte));
        throw zel::ui::SilentAbort();
    }
    return false;
}

void TDMManutencaoFiscal::AtualizarAliquotaSN(double Aliquota)
{
    zel::fiscal::EscreverNF(true, QStringLiteral("Não foi possível atualizar a alíquota do Simples Nacional. Motivo: "), [&] {
        Query::execute(QStringLiteral("UPDATE TRIBUTACAO_ICMS_UF SET TIC_ICMS_PCREDSN = :credito_icms_simples "
                                      "WHERE TIC_ICMS_CSOSN IN ('101', '201', '900')"),
                       um("credito_icms_simples", Aliquota), conexao());
    });
}

void TDMManutencaoFiscal::SetNotaFiscalLimparPedido(int Identificador, bool Transacao)
{
    zel::fiscal::EscreverNF(Transacao, QStringLiteral("Não foi possível atualizar os pedidos cancelados. Motivo: "), [&] {
        Query::execute(QStringLiteral("UPDATE NOTA_FISCAL_ITEM SET NFI_VNI_ID = NULL WHERE NFI_NFE_ID = :NFI_NFE_ID"),
                       um("NFI_NFE_ID", Identificador), conexao());
    });
}

void TDMManutencaoFiscal::ExcluirE110(int Identificador, bool Transacao) { excluirSped(kE110, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE111(int Identificador, bool Transacao) { excluirSped(kE111, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE112(int Identificador, bool Transacao) { excluirSped(kE112, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE113(int Identificador, bool Transacao) { excluirSped(kE113, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE116(int Identificador, bool Transacao) { excluirSped(kE116, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE210(int Identificador, bool Transacao) { excluirSped(kE210, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE220(int Identificador, bool Transacao) { excluirSped(kE220, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE230(int Identificador, bool Transacao) { excluirSped(kE230, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE240(int Identificador, bool Transacao) { excluirSped(kE240, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE250(int Identificador, bool Transacao) { excluirSped(kE250, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE510(int Identificador, bool Transacao) { excluirSped(kE510, Identificador, Transacao, conexao()); }
void TDMManutencaoFiscal::ExcluirE530(int Identificador, bool Transacao) { excluirSped(kE530, Identificador, Transacao, conexao()); }
