#pragma once
// Spreadsheets the transparency tests write themselves: real .xlsx files from libxlsxwriter, and
// hand-made zips of chosen parts for the damaged cases.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <xlsxwriter.h>
#include <zlib.h>

#include <utility>

namespace transp {

// Rows of cells: a QString is written as text, a double as a number, an invalid QVariant skipped.
inline void escreverXlsx(const QString& caminho, const QVector<QVector<QVariant>>& linhas, bool textosEmLinha = false)
{
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = textosEmLinha ? LXW_TRUE : LXW_FALSE;  // inline strings instead of shared ones
    lxw_workbook* wb = workbook_new_opt(caminho.toUtf8().constData(), &opcoes);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Aliquotas");
    workbook_add_worksheet(wb, "Outra");  // only the first sheet is read
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < linhas[r].size(); ++c) {
            const QVariant& v = linhas[r][c];
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        }
    }
    workbook_close(wb);
}

inline void le16(QByteArray& b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
inline void le32(QByteArray& b, quint32 v) { le16(b, v & 0xFFFF); le16(b, v >> 16); }

// A zip of the given parts, each deflated (or stored when armazenar).
inline QByteArray zip(const QVector<std::pair<QString, QByteArray>>& partes, bool armazenar = false)
{
    QByteArray saida, diretorio;
    for (const auto& [nome, dados] : partes) {
        QByteArray compactado;
        if (armazenar) {
            compactado = dados;
        } else {
            z_stream z{};
            deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            compactado.resize(int(deflateBound(&z, uLong(dados.size()))));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
            z.avail_in = uInt(dados.size());
            z.next_out = reinterpret_cast<Bytef*>(compactado.data());
            z.avail_out = uInt(compactado.size());
            deflate(&z, Z_FINISH);
            compactado.resize(int(z.total_out));
            deflateEnd(&z);
        }
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size())));
        const QByteArray n = nome.toUtf8();
        const quint32 local = quint32(saida.size());
        le32(saida, 0x04034b50); le16(saida, 20); le16(saida, 0); le16(saida, armazenar ? 0 : 8);
        le16(saida, 0); le16(saida, 0); le32(saida, crc); le32(saida, quint32(compactado.size()));
        le32(saida, quint32(dados.size())); le16(saida, quint32(n.size())); le16(saida, 0);
        saida.append(n).append(compactado);
        le32(diretorio, 0x02014b50); le16(diretorio, 20); le16(diretorio, 20); le16(diretorio, 0);
        le16(diretorio, armazenar ? 0 : 8); le16(diretorio, 0); le16(diretorio, 0); le32(diretorio, crc);
        le32(diretorio, quint32(compactado.size())); le32(diretorio, quint32(dados.size()));
        le16(diretorio, quint32(n.size())); le16(diretorio, 0); le16(diretorio, 0); le16(diretorio, 0);
        le16(diretorio, 0); le32(diretorio, 0); le32(diretorio, local);
        diretorio.append(n);
    }
    const quint32 inicio = quint32(saida.size());
    saida.append(diretorio);
    le32(saida, 0x06054b50); le16(saida, 0); le16(saida, 0); le16(saida, quint32(partes.size()));
    le16(saida, quint32(partes.size())); le32(saida, quint32(diretorio.size())); le32(saida, inicio); le16(saida, 0);
    return saida;
}

// A minimal workbook whose first sheet is the given sheetData content.
inline QByteArray pastaMinima(const QByteArray& dadosPlanilha, const QByteArray& textos = {},
                              const QByteArray& prologo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
    QVector<std::pair<QString, QByteArray>> partes{
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/folha.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/folha.xml"),
         prologo + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
             + dadosPlanilha + "</sheetData></worksheet>"},
    };
    if (!textos.isEmpty())
        partes.append({QStringLiteral("xl/sharedStrings.xml"),
                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + textos + "</sst>"});
    return zip(partes);
}

} // namespace transp
