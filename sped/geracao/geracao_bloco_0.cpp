#include "sped/geracao/geracao_bloco_0.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "platform/text/texto.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/conversores_bloco_0.h"
#include "sped/geracao/pesquisa_bloco_0.h"

#include <stdexcept>

using zel::db::DataSet;

namespace {

QString texto(const DataSet& ds, const char* coluna) { return ds.field(QLatin1String(coluna)).asString(); }

QString aparado(const DataSet& ds, const char* coluna) { return texto(ds, coluna).trimmed(); }

QString digitos(const DataSet& ds, const char* coluna) { return zel::texto::SomenteDigitos(aparado(ds, coluna)); }

// A column read as an integer: null or empty reads 0; any other text that is not a number is a
// conversion error, as the layout cannot carry it.
int inteiro(const DataSet& ds, const char* coluna)
{
    const QString t = aparado(ds, coluna);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(t).toStdString());
    return v;
}

bool nulo(const DataSet& ds, const char* coluna) { return ds.field(QLatin1String(coluna)).isNull(); }

// CNPJ when the CNPJ column without its marks is longer than 11 (a supplier's CNPJ may carry capital
// letters, kept), else the digits of the CPF column.
template <class R>
void documento(R& r, const DataSet& ds)
{
    const QString cnpj = vorq::FiltrarCNPJ(aparado(ds, "PRT_CNPJ"));
    if (cnpj.size() > 11)
        r.CNPJ = cnpj;
    else
        r.CPF = digitos(ds, "PRT_CPF");
}

} // namespace

void GerarBloco0(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros, const TOpcoesBloco0& Opcoes)
{
    TBloco_0& bloco = Sped.Bloco_0();
    const QDate& ini = Parametros.DataInicial;
    const QDate& fim = Parametros.DataFinal;
    const QString& perfil = Parametros.Perfil;
    // A layout the program does not write stops here, before any record is made.
    const TVorqCodVer versao = TUtil::GetCodigoVersao(Opcoes.VersaoLayout);

    auto empresa = DMManutencaoFiscal().GetEmpresa();
    const DataSet& emp = *empresa;
    // The company's own CNPJ with letters is not yet written: refused before any record is
    // made, never cut to its digits.
    if (vorq::CNPJComLetras(aparado(emp, "EMP_CNPJ")))
        throw std::invalid_argument(vorq::MensagemCNPJComLetras(QStringLiteral("EFD ICMS/IPI, registro 0000"),
                                                                QStringLiteral("o CNPJ da empresa"), aparado(emp, "EMP_CNPJ"))
                                        .toStdString());

    TRegistro0000& r0000 = *bloco.Registro0000New();
    r0000.COD_VER = versao;
    r0000.COD_FIN = TUtil::GetCodigoFinalidade(Opcoes.Finalidade);
    r0000.NOME = texto(emp, "EMP_NOME");
    // The company register keeps its documents punctuated; the layout takes the digits.
    r0000.CNPJ = digitos(emp, "EMP_CNPJ");
    r0000.CPF.clear();
    r0000.UF = texto(emp, "EMP_UF");
    r0000.IE = digitos(emp, "EMP_IE");
    r0000.COD_MUN = inteiro(emp, "EMP_CODIGO_MUNICIPIO");
    r0000.IM = texto(emp, "EMP_IM");
    r0000.SUFRAMA = texto(emp, "EMP_SUFRAMA");
    r0000.IND_PERFIL = TUtil::GetIndicadorPerfil(perfil);
    r0000.IND_ATIV = TUtil::GetIndicadorAtividade(Opcoes.Atividade);

    TRegistro0001& r0001 = *bloco.Registro0001New();
    r0001.IND_MOV = DMPesquisaFiscal().GetPossuiMovimentacao(ini, fim) ? imComDados : imSemDados;

    TRegistro0005& r0005 = *bloco.Registro0005New();
    r0005.FANTASIA = texto(emp, "EMP_FANTASIA");
    r0005.CEP = digitos(emp, "EMP_CEP");
    r0005.ENDERECO = texto(emp, "EMP_LOGRADOURO");
    r0005.NUM = texto(emp, "EMP_NUMERO");
    r0005.COMPL = texto(emp, "EMP_COMPLEMENTO");
    r0005.BAIRRO = texto(emp, "EMP_BAIRRO");
    r0005.FONE = digitos(emp, "EMP_TELEFONE_1");
    // The company register keeps phones and no fax number: FAX stays empty, never the phone again.
    r0005.FAX.clear();
    r0005.EMAIL = texto(emp, "EMP_EMAIL");

    if (perfil != QLatin1String("C") && !nulo(emp, "EMP_PRT_CONTADOR_ID")) {
        auto contador = DMManutencaoFiscal().GetParticipante(inteiro(emp, "EMP_PRT_CONTADOR_ID"));
        const DataSet& c = *contador;
        TRegistro0100& r0100 = *bloco.Registro0100New();
        r0100.NOME = texto(c, "PRT_NOME");
        r0100.CNPJ.clear();
        r0100.CPF.clear();
        documento(r0100, c);
        r0100.CRC = texto(c, "PRT_CRC");
        r0100.CEP = digitos(c, "PRT_CEP");
        r0100.ENDERECO = texto(c, "PRT_LOGRADOURO");
        r0100.NUM = texto(c, "PRT_NUMERO");
        r0100.COMPL = texto(c, "PRT_COMPLEMENTO");
        r0100.BAIRRO = texto(c, "PRT_BAIRRO");
        r0100.FONE = digitos(c, "PRT_TELEFONE_1");
        r0100.EMAIL = texto(c, "PRT_EMAIL");
        r0100.COD_MUN = inteiro(c, "PRT_MNC_CODIGO");
    }

    auto participantes = DMPesquisaFiscal().GetSpedParticipante(ini, fim);
    for (participantes->first(); !participantes->eof(); participantes->next()) {
        const DataSet& p = *participantes;
        const QString codigo = texto(p, "PRT_ID");
        if (r0001.Registro0150().LocalizaRegistro(codigo))
            continue;
        TRegistro0150& r = *bloco.Registro0150New();
        r.COD_PART = codigo;
        r.NOME = texto(p, "PRT_NOME");
        documento(r, p);
        r.COD_MUN = 9999999;
        r.COD_PAIS = texto(p, "PRT_CODIGO_PAIS");
        if (texto(p, "PRT_EXTERIOR") == QLatin1String("N")) {
            r.COD_MUN = inteiro(p, "PRT_MNC_CODIGO");
            r.COD_PAIS = QStringLiteral("1058");
        }
        r.IE = digitos(p, "PRT_IE");
        r.SUFRAMA = texto(p, "PRT_SUFRAMA");
        r.ENDERECO = texto(p, "PRT_LOGRADOURO");
        r.NUM = texto(p, "PRT_NUMERO");
        r.COMPL = texto(p, "PRT_COMPLEMENTO");
        r.BAIRRO = texto(p, "PRT_BAIRRO");
    }

    auto unidades = sped::GetSpedUnidade(perfil, ini, fim);
    for (unidades->first(); !unidades->eof(); unidades->next()) {
        const QString unid = aparado(*unidades, "UND_NOME");
        if (r0001.Registro0190().LocalizaRegistro(unid))
            continue;
        TRegistro0190& r = *bloco.Registro0190New();
        r.UNID = unid;
        r.DESCR = aparado(*unidades, "UND_DESCRICAO");
    }

    auto produtos = sped::GetSpedProduto(perfil, ini, fim);
    for (produtos->first(); !produtos->eof(); produtos->next()) {
        const DataSet& p = *produtos;
        const QString codigo = texto(p, "PTR_ID");
        if (r0001.Registro0200().LocalizaRegistro(codigo))
            continue;
        TRegistro0200& r = *bloco.Registro0200New();
        r.COD_ITEM = codigo;
        r.DESCR_ITEM = texto(p, "PTR_NOME");
        r.COD_BARRA = texto(p, "PTR_GTIN");
        r.UNID_INV = aparado(p, "PTR_ID_UNIDADE_PRODUTO");
        r.TIPO_ITEM = TUtil::GetTipoItem(aparado(p, "PTR_TIPO_ITEM"));
        r.COD_NCM = aparado(p, "PTR_NCM");
        // The item's genre is its NCM's chapter (the product's own subgroup is no genre).
        if (r.COD_NCM.size() == 8)
            r.COD_GEN = r.COD_NCM.left(2);
        r.ALIQ_ICMS = p.field(QStringLiteral("PTR_S_ICMS_PICMS")).asFloat();
        // The product's CEST (kept with its marks where typed so): its seven digits.
        r.CEST = digitos(p, "cod_cest");
        auto fatores = sped::GetSpedProdutoFatorConversao(p.field(QStringLiteral("PTR_ID")).asInteger(), perfil, ini, fim);
        for (fatores->first(); !fatores->eof(); fatores->next()) {
            TRegistro0220& f = *bloco.Registro0220New();
            f.UNID_CONV = aparado(*fatores, "NFI_UNIDADE_CONVERSAO");
            f.FAT_CONV = fatores->field(QStringLiteral("NFI_FATOR_CONVERSAO")).asFloat();
        }
    }
}
